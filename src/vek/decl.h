// VEK's declaration parser for one file: file-level declarations, aggregate heads, typedefs,
// the anonymous-name maker and the token skippers that the body parser shares.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TypeEntry;

// The highest number used in an anonymous name (" NONAME_%u") so far.
extern std::uint32_t g_noname_counter;

// Parses the current file to its end (called by the per-file driver).
int decl_parse_file();
// A typedef in the body of the C++ class OWNER, "typedef" current: it names its type as a typedef
// at file level does, and an aggregate defined in it is nested in OWNER. 1 when its last token
// is current, 2 when the token after it is current and still to be read, -1 at the end.
int decl_parse_member_typedef(TypeEntry* owner);
// True when the aggregate body whose '{' is current stands in a function body (not only in
// namespace and linkage blocks): its type cannot be named from outside.
bool decl_in_function_body();
// Appends " NONAME_n" to TEXT: the number of the same anonymous aggregate seen at this place
// before, else the next free number.
void decl_make_noname(std::string& text);

// Token skippers: 1, or -1 at the end of the input.
int decl_skip_braces();                        // from the current '{' to its '}'
int decl_skip_angles();                        // from the next token to the '>' that balances it
int decl_append_angles(std::string& text);     // after a current '<': the list up to its '>'
// After a current '(' (already in TEXT): the group up to its ')', words apart by one blank, the
// rest joined; a brace in it is kept empty (decltype([] {})). 2 when a ';' or a '}' outside
// its braces came first (left current).
int decl_append_parens(std::string& text);

// Of WORDS, identifiers written side by side where the language allows SLOTS names, the ones
// that are names (true) and the macro words the reader cannot expand (false): a word that looks
// like a macro gives way to one that does not; among equals the last are the names.
std::vector<bool> decl_keep_name_words(const std::vector<std::string>& words, std::size_t slots);
// The same for words of the given macro likeness (0 to kMacroGroupLevel).
std::vector<bool> decl_keep_name_levels(const std::vector<int>& level, std::size_t slots);
// The likeness of a macro word written with its parenthesised group (__aligned(8)): it gives way
// to every other word.
constexpr int kMacroGroupLevel = 3;

// Small token tests shared by the parsers.
bool decl_tok_is_word();
// True when the current token is "class" or "struct", the word that makes an enum scoped.
bool decl_scoped_enum_word();
// True when the current token is one or more stars.
bool decl_tok_is_stars();
// True for a character of an identifier (letters, digits, '_' and '$').
bool decl_is_name_char(char c);
