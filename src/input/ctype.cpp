// The compiler-type table with its memory models, and the option handlers of -T, -B and -U@.
#include "input/ctype.h"

#include <cstring>

#include "common/messages.h"
#include "common/optbits.h"
#include "common/state.h"
#include "common/strlist.h"

// Holds a fixed table of compiler types, each with macros, memory models and type sizes, and turns
// option texts into stored settings. opt_compiler_type picks a row and a model slot and starts the
// argument count. ctype_count_cpp_macros adds to that count later, so it has to run once the type
// is chosen and C++ mode is settled. ctype_current and ctype_current_model turn the stored indexes
// back into table pointers, null where nothing is chosen. The -B and -U@ handlers do not use the
// table: they check their text and store it.
std::int32_t g_compiler_type = -1;
std::uint32_t g_memory_model = 0;
std::uint32_t g_ctype_arg_count = 0;

namespace {

// Model sets that several rows share.
#define VW_EMPTY_MODEL {nullptr, {nullptr, nullptr}, nullptr, nullptr}
// Five models, then an empty slot whose null name stops the search in opt_compiler_type. The H
// model has two macros and so adds one argument more than the others.
#define VW_MSC51_MODELS                                                   \
    {{"S", {"M_I86SM", nullptr}, "0,1,2,2,4,4,8,8", "*2,2"},              \
     {"M", {"M_I86MM", nullptr}, "0,1,2,2,4,4,8,8", "*2,4"},              \
     {"C", {"M_I86CM", nullptr}, "0,1,2,2,4,4,8,8", "*4,2"},              \
     {"L", {"M_I86LM", nullptr}, "0,1,2,2,4,4,8,8", "*4,4"},              \
     {"H", {"M_I86LM", "M_I86HM"}, "0,1,2,2,4,4,8,8", "*4,4"},            \
     VW_EMPTY_MODEL}
// All six slots are taken, so no null name ends this list: a loop over the models needs its own
// bound of 6. Slot 0 is T, which makes T the fallback for an unknown model although the rows using
// this set name L as their default.
#define VW_MSC70_MODELS                                                   \
    {{"T", {"M_I86TM", nullptr}, "0,1,2,2,4,4,8,10", "*2,2"},             \
     {"S", {"M_I86SM", nullptr}, "0,1,2,2,4,4,8,10", "*2,2"},             \
     {"M", {"M_I86MM", nullptr}, "0,1,2,2,4,4,8,10", "*2,4"},             \
     {"C", {"M_I86CM", nullptr}, "0,1,2,2,4,4,8,10", "*4,2"},             \
     {"L", {"M_I86LM", nullptr}, "0,1,2,2,4,4,8,10", "*4,4"},             \
     {"H", {"M_I86LM", "M_I86HM"}, "0,1,2,2,4,4,8,10", "*4,4"}}
#define VW_TC10_MODELS                                                    \
    {{"T", {"__TINY__", nullptr}, "0,1,2,2,4,4,8,10", "*2,2"},            \
     {"S", {"__SMALL__", nullptr}, "0,1,2,2,4,4,8,10", "*2,2"},           \
     {"M", {"__MEDIUM__", nullptr}, "0,1,2,2,4,4,8,10", "*2,4"},          \
     {"C", {"__COMPACT__", nullptr}, "0,1,2,2,4,4,8,10", "*4,2"},         \
     {"L", {"__LARGE__", nullptr}, "0,1,2,2,4,4,8,10", "*4,4"},           \
     {"H", {"__HUGE__", nullptr}, "0,1,2,2,4,4,8,10", "*4,4"}}
// The empty name is a prefix of every text, so slot 0 matches whatever model was given. MACRO may
// be null, in which case the model adds no argument.
#define VW_ONE_MODEL(macro, sizes)                                        \
    {{"", {macro, nullptr}, sizes, "*4,4"}, VW_EMPTY_MODEL, VW_EMPTY_MODEL, \
     VW_EMPTY_MODEL, VW_EMPTY_MODEL, VW_EMPTY_MODEL}
// Slot 0 (KA) is used for an unknown model, while the row's default_model (KB) is used when no
// model is given.
#define VW_I960_MODELS                                                    \
    {{"KA", {"__i960KA", nullptr}, "0,1,2,4,4,4,8,16", "*4,4"},           \
     {"KB", {"__i960KB", nullptr}, "0,1,2,4,4,4,8,16", "*4,4"},           \
     {"SA", {"__i960SA", nullptr}, "0,1,2,4,4,4,8,16", "*4,4"},           \
     {"SB", {"__i960SB", nullptr}, "0,1,2,4,4,4,8,16", "*4,4"},           \
     {"MC", {"__i960MC", nullptr}, "0,1,2,4,4,4,8,16", "*4,4"},           \
     {"CA", {"__i960CA", nullptr}, "0,1,2,4,4,4,8,16", "*4,4"}}
#define VW_NONE {nullptr, nullptr, nullptr}

}  // namespace

// g_compiler_type indexes this table, so kCompilerTypeCount has to grow with each added row. Names
// are compared whole with upper-cased text and must be in capitals. Macro lists are filled from
// the front, because counting stops at the first null, and a non-empty default_model has to begin
// with the name of one of the row's models.
const CompilerType g_compiler_types[kCompilerTypeCount] = {
    {"MSC51", "L", {"MSDOS", "M_I86", nullptr}, VW_NONE, VW_MSC51_MODELS},
    {"MSC70", "L", {"MSDOS", "M_I86", "_MSC_VER=700"}, VW_NONE, VW_MSC70_MODELS},
    {"MSVC15", "L", {"MSDOS", "M_I86", "_MSC_VER=800"}, VW_NONE, VW_MSC70_MODELS},
    {"MSVC22", "", {"_MSC_VER=900", "_WIN32", nullptr}, VW_NONE,
     VW_ONE_MODEL("_M_IX86=400", "0,1,2,4,4,4,8,8")},
    {"MSVC40", "", {"_MSC_VER=1000", "_WIN32", nullptr}, VW_NONE,
     VW_ONE_MODEL("_M_IX86=400", "0,1,2,4,4,4,8,8")},
    {"MSVC41", "", {"_MSC_VER=1010", "_WIN32", nullptr}, VW_NONE,
     VW_ONE_MODEL("_M_IX86=400", "0,1,2,4,4,4,8,8")},
    {"MSVC42", "", {"_MSC_VER=1020", "_WIN32", nullptr}, VW_NONE,
     VW_ONE_MODEL("_M_IX86=400", "0,1,2,4,4,4,8,8")},
    {"MSVC50", "", {"_MSC_VER=1100", "_WIN32", nullptr}, VW_NONE,
     VW_ONE_MODEL("_M_IX86=500", "0,1,2,4,4,4,8,8")},
    {"TC10", "L", {"__MSDOS__", "__TURBOC__", nullptr}, {"__TCPLUSPLUS__", nullptr, nullptr},
     VW_TC10_MODELS},
    {"BC20", "L", {"__MSDOS__", "__BORLANDC__=0x0200", "__TURBOC__=0x0297"},
     {"__BCPLUSPLUS__=0x0200", "__TCPLUSPLUS__=0x0200", nullptr}, VW_TC10_MODELS},
    {"BC31", "L", {"__MSDOS__", "__BORLANDC__=0x0410", "__TURBOC__=0x0410"},
     {"__BCPLUSPLUS__=0x0310", "__TCPLUSPLUS__=0x0310", nullptr}, VW_TC10_MODELS},
    {"BC10OS2", "", {"__OS2__", "__BORLANDC__=0x0400", "__TURBOC__=0x0400"},
     {"__BCPLUSPLUS__=0x0320", "__TCPLUSPLUS__=0x0320", "__TEMPLATES__"},
     VW_ONE_MODEL(nullptr, "0,1,2,4,4,4,8,10")},
    {"WATCOMC100", "", {"__WATCOMC__=1000", nullptr, nullptr},
     {"__WATCOM_CPLUSPLUS__=1000", nullptr, nullptr}, VW_ONE_MODEL(nullptr, "0,1,2,4,4,4,8,8")},
    {"GNUC222", "", {"__GNUC__=2", "__GNUC_MINOR__=2", "__VERSION__=\"2.2.2\""},
     {"__GNUG__", nullptr, nullptr}, VW_ONE_MODEL(nullptr, "1,1,2,4,4,4,8,8")},
    {"GNUC263", "", {"__GNUC__=2", "__GNUC_MINOR__=6", "__VERSION__=\"2.6.3\""},
     {"__GNUG__", nullptr, nullptr}, VW_ONE_MODEL(nullptr, "1,1,2,4,4,4,8,12")},
    {"GNUC272", "", {"__GNUC__=2", "__GNUC_MINOR__=7", "__VERSION__=\"2.7.2\""},
     {"__GNUG__", nullptr, nullptr}, VW_ONE_MODEL(nullptr, "1,1,2,4,4,4,8,12")},
    {"GNUC2721", "", {"__GNUC__=2", "__GNUC_MINOR__=7", "__VERSION__=\"2.7.2.1\""},
     {"__GNUG__", nullptr, nullptr}, VW_ONE_MODEL(nullptr, "1,1,2,4,4,4,8,12")},
    {"GNUC281", "", {"__GNUC__=2", "__GNUC_MINOR__=8", "__VERSION__=\"2.8.1\""},
     {"__GNUG__", nullptr, nullptr}, VW_ONE_MODEL(nullptr, "1,1,2,4,4,4,8,12")},
    {"I960", "KB", {"__i960", nullptr, nullptr}, VW_NONE, VW_I960_MODELS},
};

#undef VW_EMPTY_MODEL
#undef VW_MSC51_MODELS
#undef VW_MSC70_MODELS
#undef VW_TC10_MODELS
#undef VW_ONE_MODEL
#undef VW_I960_MODELS
#undef VW_NONE

namespace {

// Texts of a null-ended macro list, counted up to the first null.
template <std::size_t N>
std::uint32_t count_macros(const char* const (&list)[N])
{
    // The bound is tested before the element, since a full list has no null: {"MSDOS", "M_I86",
    // nullptr} gives 2, three texts give 3.
    std::uint32_t n = 0;
    while (n < N && list[n]) ++n;
    return n;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void ctype_reset()
{
    // With -1 back in place opt_compiler_type accepts a -T again.
    g_compiler_type = -1;
    g_memory_model = 0;
    g_ctype_arg_count = 0;
    // The -B values belong to the same settings and start empty with them.
    g_type_sizes.clear();
    g_pointer_sizes.clear();
}

const CompilerType* ctype_current()
{
    // Also catches -1, so callers need only test for null.
    if (g_compiler_type < 0 || g_compiler_type >= kCompilerTypeCount) return nullptr;
    return &g_compiler_types[g_compiler_type];
}

const MemoryModel* ctype_current_model()
{
    const CompilerType* row = ctype_current();
    // The name is tested for null, not for being empty: the single model of a 32-bit type is named
    // "" and is valid.
    if (!row || g_memory_model >= 6 || !row->models[g_memory_model].name) return nullptr;
    return &row->models[g_memory_model];
}

void ctype_count_cpp_macros()
{
    const CompilerType* row = ctype_current();
    // Each call adds again, and opt_compiler_type overwrites the count, hence one call after the
    // options. BC20 with model L goes from 6 to 8.
    if (row && opt_on(opt_cplusplus)) g_ctype_arg_count += count_macros(row->cpp_macros);
}

void opt_compiler_type(std::string& text)
{
    // Only a -T that was accepted blocks later ones; an unknown name leaves -1 and the next -T is
    // still read.
    if (g_compiler_type != -1) {
        msg_option_error("'-T': redeclaration of compiler type ignored");
        return;
    }
    // The model part is upper-cased too, so "msc70,l" selects the same as "MSC70,L", and the
    // messages below show the changed text.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');

    std::size_t comma = text.find(',');
    // Without a comma the position is npos and the whole text becomes the name.
    std::string name = text.substr(0, comma);
    int found = -1;
    for (int i = 0; i < kCompilerTypeCount; ++i)
        if (name == g_compiler_types[i].name) {
            found = i;
            break;
        }
    // Returns before any setting is changed.
    if (found < 0) {
        msg_option_error("'-T': no/unknown compiler type specified %s", text.c_str());
        return;
    }
    g_compiler_type = found;
    const CompilerType& row = g_compiler_types[found];

    std::string model;
    // A comma with nothing after it, as in "MSC70,", counts as no model given.
    bool model_given = comma != std::string::npos && comma + 1 < text.size();
    if (model_given) {
        model = text.substr(comma + 1);
    } else {
        model = row.default_model;
        if (!model.empty())
            msg_option_error("'-T': no memory model specified, use '%s' as default", row.default_model);
    }
    // Rows with a single unnamed model have an empty default, so a model text here came from the
    // user. It is only remarked on; the type is still used.
    if (!model.empty() && row.models[0].name && row.models[0].name[0] == '\0')
        msg_print("remark option '-T': compiler type '%s' doesn't need a model description like '%s' !\n",
                  row.name, text.c_str() + name.size());

    std::uint32_t slot = 0;
    bool matched = false;
    for (std::uint32_t i = 0; i < 6 && row.models[i].name; ++i) {
        const char* mname = row.models[i].name;
        // The model text need only begin with the slot's name, so "LARGE" selects L. The first
        // match wins, so a name that begins another one would have to stand after it.
        if (model.compare(0, std::strlen(mname), mname) == 0) {
            slot = i;
            matched = true;
            break;
        }
    }
    // SLOT is still 0 here, so the first model of the row is used, not its default_model:
    // "MSC70,X" ends with T.
    if (!matched)
        msg_option_error("'-T': unknown memory model '%s', use '%s' as default", model.c_str(),
                         row.models[0].name);
    g_memory_model = slot;
    // Assigned, not added. For "MSC70,H" the sum is 2 + 3 row macros + 2 model macros = 7.
    g_ctype_arg_count = 2 + count_macros(row.c_macros) + count_macros(row.models[slot].macros);
}

void opt_type_sizes(std::string& text)
{
    // Longest accepted length of either part; the second part's length includes its '*'.
    constexpr std::size_t kPartMax = 51;
    std::size_t star = text.find('*');
    // The order matters: the text must be non-empty before text[0] is read, and a '*' must be
    // found before star + 1 is used. Only the first character of each part is checked to be a
    // digit. "0,1,2,4,4,4,8,8*4,4" has its '*' at 15 and splits into 15 and 4 characters.
    bool ok = !text.empty() && is_digit(text[0]) && star != std::string::npos &&
              star + 1 < text.size() && is_digit(text[star + 1]) && star <= kPartMax &&
              text.size() - star <= kPartMax;
    if (!ok) {
        // Values of an earlier -B stay as they were.
        msg_option_error("'-B': check type sizes declaration");
        return;
    }
    g_type_sizes = text.substr(0, star);
    // The '*' stays at the front, the same shape as pointer_sizes in the table.
    g_pointer_sizes = text.substr(star);
}

void opt_read_undef_line(FILE* stream)
{
    // The whole line is read, whatever its length: a long name is never split into two.
    std::string line;
    // An int, so that EOF stays distinct from a byte 0xFF.
    int c;
    bool any = false;
    while ((c = std::getc(stream)) != EOF) {
        any = true;
        line.push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    // Nothing was read, so the stream was at its end. A last line without a newline still goes on.
    // The caller gets no result either way and has to test the stream itself.
    if (!any) return;
    str_trim_left(line);
    if (line.empty() || line[0] == '#' || line[0] == '\n' || static_cast<unsigned char>(line[0]) == 0xFF)
        return;
    // The line end, read as text: a CR before the LF goes with it.
    if (line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Removing the line end can leave nothing, and an empty name is not stored.
    if (line.empty()) return;
    strlist_append(line, &g_undefines);
}
