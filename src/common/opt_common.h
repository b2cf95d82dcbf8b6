// Pieces of option parsing that both programs' parsers share: keyword tests, name lists read
// with an option's messages, database base names, numbers, include paths from the environment,
// the log file, warning levels, the working directory, the list-file name, the metric limits,
// and the option letters whose meaning is the same in both programs.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/cmdline.h"
#include "common/state.h"

// The option words at the start of a run: the settings that -p, -r, -s and -x stood for, comments
// kept by the preprocessor (-C, never turned off), '//' comments accepted in C, #pragma once
// honoured and the GNU-derived preprocessor chosen; every other setting off. The names are the
// same in both programs, their bits differ.
void opt_start_values();
// True when TEXT begins with PREFIX.
bool opt_starts_with(std::string_view text, std::string_view prefix);
// The rest of an option text after its first N characters (empty when there is none).
std::string opt_rest_after(const std::string& text, std::size_t n);
// Reads a name list given as "<LABEL>@file" with "error option '-LABEL': no listfile specified\n"
// and "error option '-LABEL': can't open listfile %s\n"; true when the file was read.
bool opt_read_list(const char* label, const std::string& name, CmdStreamHandler handler);
// Decimal digits from the start of TEXT, held at LIMIT so a long number cannot overflow.
std::uint32_t opt_read_decimal(std::string_view text, std::uint32_t limit);
// -L, -L+, -LL, -LL+: holds the log "<program>.LOG" (TEXT is the option text beginning with
// 'L'); report_output_names_clash opens it or drops it.
void opt_open_log(const std::string& text);
// -o: the list file's name (ARG empty: the message and the default "<program>.LST").
void opt_output_file(const std::string& arg);
// A graph export option (VCG, GML, DOT, daVinci) whose keyword is the first PREFIX characters of
// TEXT: sets ON; an argument "+" also sets PLUS (when given), "*" also sets STAR (when given), an
// empty argument puts DEFAULT_NAME back, any other text is the file name.
void opt_graph_file(const std::string& text, std::size_t prefix, const OptBit& on, const OptBit* plus,
                    const OptBit* star, std::string& file, const std::string& default_name);

// An option text that names no option, or lacks what its option needs, does nothing; a warning
// names it: "warning option '-TEXT': ignored (use option -? for help)".
void opt_ignored(const std::string& text);
// TEXT was read as its first USED characters; a rest beyond them is named in a warning:
// "warning option '-TEXT': 'REST' ignored, read as '-FORM'". Nothing when there is no rest.
void opt_rest_ignored(const std::string& text, std::size_t used);
// A keyword read as a prefix of an option's text (the -NO... options): the bit it sets or clears.
struct OptKeywordBit {
    const char* word;
    const OptBit* bit;
    bool set;
};
// Applies the first keyword of TABLE (COUNT entries) that TEXT begins with, naming a rest beyond
// it as opt_rest_ignored does; false when none does.
bool opt_keyword_bit(const std::string& text, const OptKeywordBit* table, std::size_t count);

// The illegal-option message ("''" for a lone '-') and the fatal stop.
[[noreturn]] void opt_illegal(const std::string& text);
// Sets ON, and VARIANT when REST begins with CH, else clears VARIANT (-Cs, -Zs, -cs, -na); a
// rest of TEXT beyond the form read is named as opt_rest_ignored names it.
void opt_set_with_variant(const OptBit& on, const OptBit& variant, const std::string& text,
                          const std::string& rest, char ch);

// A metric limit: a keyword of 7 letters followed by the decimal value.
struct OptLimit {
    const char* key;
    std::uint32_t* value;
    bool percent;  // held at 100
};
// Applies the limit of TABLE (COUNT entries) that TEXT names, setting opt_limits; false when
// none matches or no value follows.
bool opt_limit(const std::string& text, const OptLimit* table, std::size_t count);

// The "*" variants of the graph exports; a null bit means the program has none (the "*" is then
// the file name).
struct OptGraphStars {
    const OptBit* vcg;
    const OptBit* gml;
    const OptBit* dot;
    const OptBit* davinci;
};
// Applies an option whose letter means the same in both programs (D, E, F, G, H, I, J, K, M, P,
// Q, S, W, X, Y, Z, d, e, g, o, p, q, r, s, t, v, x, y, z); any other letter is illegal. TEXT is
// the whole option text without its '-'.
void opt_parse_common(const std::string& text, const OptGraphStars& stars);
