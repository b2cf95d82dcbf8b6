// WUF's process-wide state: start values for every global, the texts the parser and the token
// stream share, and the one clean-up that runs on every way out of main.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/strlist.h"
#include "input/scan.h"

// The reading state that lives between tokens, in one record: what the token stream and the
// parser keep while they read one C or C++ file. Every file's parse (a source, or an include read
// inside another file's parse) starts from a clean record and gives the one it found back on
// every way out: the end of the file, a per-file stop, the return from an include.
struct WufReadState {
    // Declaration text of the parser (inside a body: the last identifier); g_decl_buffer.
    std::string decl_buffer;
    // The #define text being classified; g_define_buffer.
    std::string define_buffer;
    // Control statements counted by the token stream since the parser last cleared it;
    // g_control_count.
    std::uint32_t control_count = 0;

    // What classify_declarator found out for the declaration loop, cleared at each declarator:
    // a declarator that begins later than its first parameter list (an attribute macro's group
    // stood before it, or the name was parenthesised), with its declaration text and the place of
    // its name; the loop reads its '(' again.
    struct Restart {
        bool on = false;
        std::string text;
        std::uint32_t line = 0, phys = 0;
    } restart;
    // The list was a macro's argument in double parentheses and the macro's name was dropped
    // from the declaration text (f OF((int a))).
    bool macro_name_dropped = false;
    // A function that returns a function pointer, static void (*pick(int fmt))(int p): the place
    // of its name, which is where the function stands.
    struct NamePlace {
        bool on = false;
        std::uint32_t line = 0, phys = 0, pos = 0;
    } funcptr_name;
    // C++: the trailing return type read after a parameter list (auto f() -> int), which stands
    // for the word auto of the declaration's type; empty when none was written.
    std::string trailing_type;
    // C++: the calls written in a constructor's initializer list (: v(stamp()), n{mk(a)}), with
    // their places; they become the constructor's calls once it is recorded.
    struct PlacedCall {
        std::string name;
        std::uint32_t line = 0, phys = 0;
    };
    std::vector<PlacedCall> init_calls;
    // C: the array suffix of a function that returns a pointer to an array
    // (int (*rows(int a))[3] has "[3]").
    std::string array_suffix;
};
extern WufReadState g_wuf_read;

// The fields of the reading state under the names the rest of the reader uses for them.
extern std::string& g_decl_buffer;
extern std::string& g_define_buffer;
extern std::uint32_t& g_control_count;

// A file's parse: a clean reading state while it lives, the outer one back when it ends by any
// way. The scanner's state goes with it (ScanFileScope).
class WufReadScope {
public:
    WufReadScope();
    ~WufReadScope();
    WufReadScope(const WufReadScope&) = delete;
    WufReadScope& operator=(const WufReadScope&) = delete;

private:
    WufReadState outer_;
    ScanFileScope scan_;
};
// Last number given to an anonymous aggregate (" NONAME_%u").
extern std::uint32_t g_noname_counter;
// Set while an assembler file is scanned: the files it includes are assembler too.
extern std::uint8_t g_asm_include;

// Fixed texts.
extern const char* const g_noname_fmt;
extern const char* const g_relations_shown_fmt;
extern const char* const g_recursion_text;
extern const char* const g_defined_count_fmt;
extern const char* const g_overloaded_count_fmt;
extern const char* const g_user_defined_name;

// WUF's own name lists.
extern StrList g_ignore_names, g_lib_functions, g_asm_public_names, g_asm_begin_keywords,
    g_asm_end_keywords, g_asm_call_keywords;
// The CTAGS file name (WUF only).
extern std::string g_ctags_file;
// The metric limits; 0xFFFFFFFF means not set.
extern std::uint32_t g_limit_bytes_per_file, g_limit_lines_per_file, g_limit_functions_per_file,
    g_limit_comment_percent, g_limit_loc_per_file, g_limit_lines_per_function,
    g_limit_controls_per_function, g_limit_braces_per_function;

void wuf_init_globals();
void wuf_free_all();
int wuf_main(int argc, char** argv);
