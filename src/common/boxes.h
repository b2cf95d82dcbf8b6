// The boxed frames of the list file: rules, boxed lines, report titles, the banner and the
// creation-date box, and the box and tree character sets.
#pragma once
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

// The 11 characters of a set, in this order.
enum FrameChar : int {
    FC_HORIZONTAL = 0,
    FC_VERTICAL = 1,
    FC_TOP_LEFT = 2,
    FC_TOP_RIGHT = 3,
    FC_BOTTOM_LEFT = 4,
    FC_BOTTOM_RIGHT = 5,
    FC_TEE_DOWN = 6,
    FC_TEE_UP = 7,
    FC_TEE_RIGHT = 8,
    FC_TEE_LEFT = 9,
    FC_CROSS = 10,
};

// Code page 437 double-line characters (boxes) and single-line characters (trees).
inline constexpr char BOX_CHARS_CP437[] = "\xCD\xBA\xC9\xBB\xC8\xBC\xCB\xCA\xCC\xB9\xCE";
inline constexpr char TREE_CHARS_CP437[] = "\xC4\xB3\xDA\xBF\xC0\xD9\xC2\xC1\xC3\xB4\xC5";
// The set of -F, for boxes and trees alike.
inline constexpr char FRAME_CHARS_ASCII[] = "-|+++++++++";

// The sets in use; start-up points them at the code page 437 sets, -F at the ASCII set.
extern const char* g_box_chars;
extern const char* g_tree_chars;

// The list file; main opens and closes it. Null while no list file is written.
extern FILE* g_out_list;
// Start values: the code page 437 box and tree characters, no list file open.
void box_reset();

constexpr int BOX_WIDTH = 80;

// BLANK_BEFORE newlines, an 80-character rule (top or bottom corners), BLANK_AFTER newlines.
void box_print_rule(FILE* stream, bool top, std::uint32_t blank_before, std::uint32_t blank_after);
// One boxed line of exactly 80 characters: the text from COLUMN on (-1 centres, 0 means column 2,
// below 1 becomes 1), cut at column 79; a newline after it when NEWLINE is set.
void box_print_text(FILE* stream, std::string_view text, std::int32_t column, bool newline);
// The title of a report: top rule, the text, bottom rule.
void box_print_title(FILE* stream, std::string_view text, std::int32_t column,
                     std::uint32_t blank_before, std::uint32_t blank_after);
// The program's identification line (g_banner) centred in a box.
void box_print_banner(FILE* stream);
// "File creation date: ..." boxed into the list file, in the user's own time zone.
void box_print_creation_date();

// The 24-character date form: "Wed Jun 30 21:49:08 1993" (weekday, month, day padded to two,
// time, four-digit year).
std::string box_date_text(const std::tm& t);
