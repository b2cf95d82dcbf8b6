// VEK's start-up state: every process-wide variable gets its start value here, and the one
// clean-up that runs on every way out of main frees it all again.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/strlist.h"
#include "input/scan.h"

struct TypeEntry;

// The reading state that lives between tokens, in one record: what the token stream and the
// parsers keep while they read one file. Every file's parse (a source, or an include read inside
// another file's parse) starts from a clean record and gives the one it found back on every way
// out: the end of the file, a per-file stop, the return from an include.
struct VekReadState {
    // Token stream: set by the member parser between '[' and ']' (g_in_brackets names it).
    std::uint8_t in_brackets = 0;
    // Token stream: an attribute group is being passed over.
    bool in_attribute_group = false;
    // File-level parser: the class whose body holds the typedef being read.
    TypeEntry* typedef_owner = nullptr;
    // File-level parser: the parameters of the template list just read.
    std::vector<std::string> template_params;
    // File-level parser: the brace depths of the namespace and linkage blocks open in the file.
    std::vector<std::int32_t> scope_blocks;
    // File-level parser: the anonymous numbers given in this file's parse.
    std::unordered_set<std::uint32_t> noname_taken;
    // File-level parser: per place of anonymous aggregates, how many of the numbers indexed
    // there (in ascending order) this parse has taken from the front, and for which state of
    // the index; the next name at that place looks only behind them.
    struct NonameFront {
        std::uint32_t index_state = 0;
        std::size_t taken = 0;
    };
    std::unordered_map<std::string, NonameFront> noname_fronts;
    // Body parser: the depth of nested bodies and whether the outermost stands in a function
    // body. An include read inside a body goes on inside it, so these two carry over into it.
    unsigned body_nesting = 0;
    bool body_is_local = false;
};
extern VekReadState g_vek_read;

// A file's parse: a clean reading state while it lives, the outer one back when it ends by any
// way. The state kept outside this structure goes with it: the scanner's (ScanFileScope), and
// the base items g_pending_bases of the class head being read.
class VekReadScope {
public:
    VekReadScope();
    ~VekReadScope();
    VekReadScope(const VekReadScope&) = delete;
    VekReadScope& operator=(const VekReadScope&) = delete;

private:
    VekReadState outer_;
    StrList pending_bases_;
    ScanFileScope scan_;
};

// Gives every global its start value (option words, scanner, file and include state, name lists,
// counters and fixed texts, output state, default file names, the name tables).
void vek_init_state();
// Frees every table and list, closes the log, the database tables and any stream still open,
// and deletes the preprocessor's temporary file when the run ends so.
void vek_free_state();

// Main's entry (src/vek/main.cpp calls it).
int vek_main(int argc, char** argv);
