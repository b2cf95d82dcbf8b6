// The marker lines that both preprocessors write into the .II file and the token streams read
// back: line markers, include begin / skip / end markers and the end of the main file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The word after "#pragma" of the marker that ends an included file (the others are read only
// here).
constexpr const char* MARK_INCLUDEFILEEND = "includefileend";

// ---- the alternative preprocessor's lines ----
constexpr const char* ALT_LINE_MARKER = "#%s %u";            // "line", the line number
constexpr const char* ALT_LINE_MARKER_NAME = " \"%s\"";      // the quoted name, when it changed
constexpr const char* ALT_LINE_WORD = "line";
constexpr const char* ALT_INCLUDEFILE = "#pragma includefile \"%s\" /* PEV-specific! */\n";
constexpr const char* ALT_INCLUDEFILEONCE =
    "\n#pragma includefileonce \"%s\" /* PEV-specific! */\n";
constexpr const char* ALT_INCLUDEFILEEND = "#pragma includefileend %ld %u %u %u/* PEV-specific! */\n";
constexpr const char* ALT_FILEEND = "#pragma fileend %u %u/* PEV-specific! */\n";

// ---- the GNU-derived preprocessor's lines ----
constexpr const char* GNU_LINE_MARKER = "# %u ";             // then the quoted nominal name
constexpr const char* GNU_FLAG_ENTER = " 1";
constexpr const char* GNU_FLAG_RETURN = " 2";
constexpr const char* GNU_FLAG_SYSTEM = " 3";
constexpr const char* GNU_INCLUDEFILE = "\n#pragma includefile \"%s\"\n";
constexpr const char* GNU_INCLUDEFILE_C = "\n#pragma includefile \"%s\" /* PEV-specific! */\n";
constexpr const char* GNU_INCLUDEFILEONCE = "\n#pragma includefileonce \"%s\"\n";
constexpr const char* GNU_INCLUDEFILEONCE_C =
    "\n#pragma includefileonce \"%s\" /* PEV-specific! */\n";
// Appended after the text of every included file; rewritten in place once it has been passed.
constexpr const char* GNU_INCLUDEFILEEND_TAIL = "\n#pragma includefileend 0        0\n";
constexpr const char* GNU_INCLUDEFILEEND_TAIL_C =
    "\n#pragma includefileend 0        0 /* PEV-specific! */\n";
// The last characters written that mark the placeholder as not yet rewritten (25 characters).
constexpr const char* GNU_INCLUDEFILEEND_PLACEHOLDER = "includefileend 0        0";
constexpr std::size_t GNU_INCLUDEFILEEND_PLACEHOLDER_LEN = 25;
constexpr const char* GNU_FILEEND = "\n#pragma fileend %d %d\n";

// A file name as the GNU-derived preprocessor quotes it in markers (without the quotes): '"' and
// '\' get a backslash, bytes that are not printable become a backslash and three octal digits.
std::string marker_quote_name(std::string_view name);
// The reverse: "\\", "\"" and "\ooo" (one to three octal digits) become their bytes; any other
// backslash stays as written.
std::string marker_unquote_name(std::string_view text);

// Handles the "#pragma" line whose word after "pragma" is the current token, when the word is
// one of the markers: includefile enters the named file in the include tree and counts it,
// includefileonce counts a file that was not read again, includefileend takes the counts of the
// file that ends and leaves it, fileend takes the main file's directive counts. The marker line
// and the blank line the preprocessor writes around it are no lines of the source, nor does the
// line count as a directive line. BOOK_CODE_LINES books the code lines counted so far to the
// current include node's file, as the program keeps them. 1, or -1 at the end of input.
int marker_handle_pragma(void (*book_code_lines)());
