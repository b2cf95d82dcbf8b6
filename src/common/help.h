// The option help: tables of help lines and categories, printed page by page on the console.
#pragma once
#include <concepts>
#include <cstdint>

// One argument of a help text: a text (a default file name) or a number.
struct HelpArg {
    const char* text = nullptr;
    unsigned long number = 0;
    bool is_text = false;

    constexpr HelpArg() = default;
    constexpr HelpArg(const char* t) : text(t), is_text(true) {}
    template <std::integral T>
    constexpr HelpArg(T n) : number(static_cast<unsigned long>(n))
    {
    }
};

// The category of a record that continues the record before it.
constexpr std::uint32_t HELP_CONTINUES = 0xFFFFFFFFu;

// One line of help. TEXT is a printf format for the two arguments ("%s" takes a text argument,
// the integer conversions a number); a null TEXT ends the table. A null LABEL prints neither label
// nor padding. A row reads {category, label, text, arg1, arg2}; arguments left out are 0, and {}
// ends a table.
struct HelpRecord {
    std::uint32_t category = 0;
    const char* label = nullptr;
    const char* text = nullptr;
    HelpArg arg1;
    HelpArg arg2;

    // Rows may leave out trailing arguments without tripping the missing-initialiser warning.
    constexpr HelpRecord(std::uint32_t category_ = 0, const char* label_ = nullptr,
                         const char* text_ = nullptr, HelpArg arg1_ = {}, HelpArg arg2_ = {})
        : category(category_), label(label_), text(text_), arg1(arg1_), arg2(arg2_)
    {
    }
};

// A category: an empty name prints no header; a null name ends the table.
struct HelpCategory {
    std::uint32_t id = 0;
    const char* name = nullptr;
};

// Every record in table order. LINES_USED: lines already on the screen.
void help_print_table(const HelpRecord* table, std::int32_t lines_used);
// The records grouped under a header per category, in the order of the category table.
void help_print_by_category(const HelpRecord* table, const HelpCategory* categories,
                            std::int32_t lines_used);
