// The lexical scanner: classified tokens from the current file context, the keyword table, the
// alternative operator words, and the per-file line, code-line and comment counters.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "input/token_text.h"

// Token classes (g_token_class).
constexpr std::uint32_t TC_OPERATOR = 1;   // operator or punctuator, also "\n" and the end token
constexpr std::uint32_t TC_IDENT = 2;
constexpr std::uint32_t TC_NUMBER = 4;
constexpr std::uint32_t TC_KEYWORD = 8;
constexpr std::uint32_t TC_STRING = 16;
constexpr std::uint32_t TC_CHAR = 32;
constexpr std::uint32_t TC_BRACE = 64;
constexpr std::uint32_t TC_ILLEGAL = 128;  // illegal character or scan error

// The character that scan_getc returns at the end of input (also the end token's only byte).
constexpr int SCAN_END = 0xFF;
// A token holds at most this many characters; a longer one is the "internal buffer overflow".
constexpr std::size_t SCAN_TOKEN_MAX = 3999;

// Keyword flag bits.
constexpr std::uint32_t KW_DECL = 0x01;
constexpr std::uint32_t KW_C = 0x02;
constexpr std::uint32_t KW_CPP = 0x04;
constexpr std::uint32_t KW_VENDOR = 0x08;
constexpr std::uint32_t KW_GNU = 0x10;
constexpr std::uint32_t KW_ALT_OP = 0x20;

struct KeywordEntry {
    const char* text;
    std::uint32_t flags;
};
struct AltToken {
    const char* name;
    const char* op;
};

// 144 rows (a..z, then the rows beginning with another character), then a row with a null text.
extern const KeywordEntry g_keyword_table[145];
// 11 alternative operator words with their operators, then a row with a null name.
extern const AltToken g_alt_tokens[12];

// The current token (never longer than SCAN_TOKEN_MAX) and its class (start value TC_ILLEGAL).
extern TokenText g_token;
extern std::uint32_t g_token_class;
// Read position of the first character of the last word token (identifier, keyword, number).
extern std::uint32_t g_ident_offset;
// 1 while the body of a /* */ comment is skipped.
extern std::uint8_t g_in_comment;
// Set by the parsers while they skip a parenthesised group: a newline in a literal is a blank.
extern std::uint8_t g_literal_lenient;
// Start values of the state above: no token (with room reserved for one), no comment open.
void scan_reset();
// A file's parse: the comment flag, the literal leniency and the last word's place start clean
// while it lives and are given back when it ends, by any way.
class ScanFileScope {
public:
    ScanFileScope();
    ~ScanFileScope();
    ScanFileScope(const ScanFileScope&) = delete;
    ScanFileScope& operator=(const ScanFileScope&) = delete;

private:
    std::uint32_t ident_offset_;
    std::uint8_t in_comment_, literal_lenient_;
};

// Whether the current token is the one character C.
inline bool tok_is(char c) { return g_token.size() == 1 && g_token[0] == c; }
// Whether the current token is TEXT, compared as views: the lengths first, the bytes only when
// they agree.
inline bool tok_is(std::string_view text) { return std::string_view(g_token) == text; }
// Whether the current token is a line end: the newline the scanner reads, and the one
// scan_rest_of_line leaves, both of class TC_OPERATOR.
inline bool tok_is_newline() { return g_token_class == TC_OPERATOR && tok_is('\n'); }
// A token read outside a token stream's own filter (marker and line-marker readers, the rest of
// an #error line) may be the newline that ends the directive: the directive mark ends there.
void end_directive_at_newline();

// 1 with the next token in g_token / g_token_class; -1 at the end of input (token "\xFF",
// class 1) or after an unclosed literal (class 128). A token over the limit without -ignoflow
// throws FileStop after its error message.
int scan_token();
// Outside a directive, passes the spaces and line ends that follow in the in-memory copy, with
// the line counts that scan_token would keep for them: the newline tokens it would return are
// skipped by both parsers, and preprocessed text holds many blank lines.
void scan_pass_blank_lines();
// The next character of the current file with line ends and odd bytes normalised and the
// counters kept; SCAN_END at the end.
int scan_getc();
// The next character that is no white space; stops at a newline and at the end.
int scan_getc_nonblank();
// Puts C into the current context's one-character pushback (a newline undoes its counts).
void scan_ungetc(int c);
// Appends C to g_token, within the token limit.
void scan_put_char(int c);
// Skips the comment that starts at the '/' held in *c; the character to go on with is left in
// *c. 1 when white space follows the comment, else 0.
int scan_skip_comment(int* c);
// Reads and drops the rest of the line; the newline (or SCAN_END) becomes the token, of class
// TC_OPERATOR; returns it.
int scan_rest_of_line();
// The word's keyword flags, or 0 (C++-only rows count only in C++ mode; with decl_only, only
// declaration words count).
std::uint32_t scan_keyword_lookup(std::string_view word, bool decl_only);
int scan_is_ident_char(int c);
// Replaces an alternative operator word in g_token by its operator: 1 when it did.
int scan_replace_alt_token();
// The operand of an #include line: 1 with NAME (empty for a macro name) and *quoted, -1 at the
// end of input.
int scan_include_name(std::string& name, std::uint8_t* quoted);
