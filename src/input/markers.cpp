// Reading the preprocessors' marker lines back: the marker words, quoted file names and the
// number fields of the end markers.
#include "input/markers.h"
#include "input/markers_internal.h"

#include "common/filereg.h"
#include "common/increc.h"
#include "common/messages.h"
#include "input/include.h"
#include "input/preprocess.h"
#include "input/scan.h"

namespace {

// The words after "#pragma" of the other markers.
constexpr const char* MARK_INCLUDEFILE = "includefile";
constexpr const char* MARK_INCLUDEFILEONCE = "includefileonce";
constexpr const char* MARK_FILEEND = "fileend";

// Field counts of the end markers.
constexpr int MARK_INCLUDEFILEEND_FIELDS = 4;  // comment bytes, code lines, directives, conditionals
// A fileend line may carry a third number, the comment bytes. It is not read here:
// cpp_main_comment_bytes takes it from the loaded text, and marker_handle_pragma skips it.
constexpr int MARK_FILEEND_FIELDS = 2;         // directives, conditionals

}  // namespace

MarkerKind marker_kind(std::string_view word)
{
    if (word == MARK_INCLUDEFILE) return MarkerKind::includefile;
    if (word == MARK_INCLUDEFILEONCE) return MarkerKind::includefileonce;
    if (word == MARK_INCLUDEFILEEND) return MarkerKind::includefileend;
    if (word == MARK_FILEEND) return MarkerKind::fileend;
    return MarkerKind::none;
}

std::string marker_quote_name(std::string_view name)
{
    static const char digits[] = "01234567";
    // Names of plain printable characters (nearly all) stand as they are.
    bool plain = true;
    // One character that needs an escape is enough to leave this pre-test. The second loop then
    // starts again from the first character, so nothing is carried over.
    for (char ch : name) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x7F) {
            plain = false;
            break;
        }
    }
    if (plain) return std::string(name);
    std::string out;
    out.reserve(name.size() + 8);
    for (char ch : name) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (c < 0x20 || c >= 0x7F) {
            out.push_back('\\');
            // Three digits are written even for small values, so a digit that follows in the name
            // is not read back as part of the escape. Byte 0xE9 gives 3, 5 and 1, written as \351.
            out.push_back(digits[(c >> 6) & 7]);
            out.push_back(digits[(c >> 3) & 7]);
            out.push_back(digits[c & 7]);
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

std::string marker_unquote_name(std::string_view text)
{
    if (text.find('\\') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        // A backslash in the last place has nothing to escape and is kept.
        if (ch != '\\' || i + 1 == text.size()) {
            out.push_back(ch);
            continue;
        }
        char n = text[i + 1];
        if (n == '\\' || n == '"') {
            out.push_back(n);
            ++i;
        } else if (n >= '0' && n <= '7') {
            unsigned v = 0;
            std::size_t j = i + 1;
            // At most three digits are taken. For "\351" at i = 0, j runs from 1 to 3 and v
            // becomes 3, 29, 233; i is then set to 3, the last digit, and the loop's ++i moves
            // past it.
            for (; j < text.size() && j < i + 4 && text[j] >= '0' && text[j] <= '7'; ++j)
                v = v * 8 + static_cast<unsigned>(text[j] - '0');
            // Three octal digits can reach 511, so only the low eight bits are kept: "\777" gives
            // 255.
            out.push_back(static_cast<char>(v & 0xFF));
            i = j - 1;
        } else {
            out.push_back(ch);  // not an escape the writers use: kept as written
        }
    }
    return out;
}

int marker_read_name(std::string& name)
{
    if (scan_token() == -1) return -1;
    // The name is left unchanged here, and the token stays current so that the caller can still
    // see a newline that ends the directive.
    if (g_token_class != TC_STRING) return 0;
    name = marker_unquote_name(g_token);
    str_trim_right(name);
    return 1;
}

int marker_read_numbers(std::uint32_t* fields, int count)
{
    for (int i = 0; i < count; ++i) fields[i] = 0;
    int got = 0;
    while (got < count) {
        if (scan_token() == -1) return -1;
        bool negative = false;
        // The sign comes as a token of its own, so the number is in the next one.
        if (g_token == "-") {
            negative = true;
            if (scan_token() == -1) return -1;
        }
        if (g_token_class != TC_NUMBER) break;
        std::uint32_t v = 0;
        for (char ch : g_token) {
            // Digits are taken up to the first other character, so a suffix does not spoil the
            // value.
            if (ch < '0' || ch > '9') break;
            v = v * 10u + static_cast<std::uint32_t>(ch - '0');
        }
        // A negative number is stored modulo 2^32: -1 becomes 4294967295.
        fields[got++] = negative ? 0u - v : v;
    }
    return got;
}

namespace {

void lower_line(std::uint32_t by)
{
    // The line number is unsigned, so it stops at 0 instead of wrapping round.
    if (g_cur_file) g_cur_file->line = g_cur_file->line > by ? g_cur_file->line - by : 0;
}

// The file named by a marker, resolved as a line marker's name is, so both land on one record.
FileRecord* marker_record(std::string name)
{
    const bool found = inc_find_marker_file(name);
    FileRecord* rec = filereg_lookup(name);
    // The record exists even when the search fails; it is then filed under the name as written and
    // flagged.
    if (!found) rec->not_found = 1;
    return rec;
}

// The name of an includefile or includefileonce marker: 1 with NAME, 0 when none is written.
int read_marker_name(std::string& name)
{
    const int r = marker_read_name(name);
    // Also done when no name was found, since the token read in its place may be the newline
    // itself.
    if (r >= 0) end_directive_at_newline();
    return r;
}

}  // namespace

namespace {

int handle_marker(MarkerKind kind, void (*book_code_lines)());

}  // namespace

int marker_handle_pragma(void (*book_code_lines)())
{
    const MarkerKind kind = marker_kind(g_token);
    if (kind == MarkerKind::none) return 1;
    FileContext* ctx = g_cur_file;
    if (!ctx) return 1;
    if (ctx->directive_lines) --ctx->directive_lines;
    // Saved before the marker's tokens are read, because scanning a trailing comment on that line
    // would add to the count.
    const std::uint32_t comments = ctx->comment_bytes;
    if (handle_marker(kind, book_code_lines) < 0) return -1;
    // The rest of the line is the preprocessor's own (the alternative one closes its markers
    // with a comment): no comment of the source.
    while (g_cur_file == ctx && ctx->in_directive) {
        if (scan_token() < 0) return -1;
        end_directive_at_newline();
    }
    ctx->comment_bytes = comments;
    return 1;
}

namespace {

int handle_marker(MarkerKind kind, void (*book_code_lines)())
{
    std::string name;
    std::uint32_t fields[4] = {0, 0, 0, 0};
    switch (kind) {
    case MarkerKind::includefile: {
        // Must come before inctree_push: booking goes to the current node's file, and after the
        // push that would be the file being entered.
        book_code_lines();
        const int r = read_marker_name(name);
        if (r < 0) return -1;
        if (r == 1) {
            FileRecord* rec = marker_record(name);
            inc_count_main_include(rec);
            inctree_push(rec);
            lower_line(1);
        }
        break;
    }
    case MarkerKind::includefileonce: {
        const int r = read_marker_name(name);
        if (r < 0) return -1;
        if (r == 1) {
            // No node is pushed and no code lines are booked, because no text of this file follows
            // and the current file simply goes on.
            inc_count_unread_include(marker_record(name));
            lower_line(1);
        }
        break;
    }
    case MarkerKind::includefileend: {
        if (marker_read_numbers(fields, MARK_INCLUDEFILEEND_FIELDS) < 0) return -1;
        end_directive_at_newline();
        // The numbers are read even when no include node is open, so the line is consumed either
        // way; the counts are then dropped.
        if (FileRecord* rec = g_cur_tree_node ? g_cur_tree_node->file : nullptr) {
            // Comment bytes and code lines are filled in only while still zero, so counts already
            // held by the record stay. The directive and conditional counts below are replaced at
            // each end marker.
            if (rec->CBYTES == 0) rec->CBYTES = fields[0];
            if (rec->LOC == 0) rec->LOC = fields[1];
            // Booked while the ending file is still the current node; after inctree_pop the lines
            // would go to its includer.
            book_code_lines();
            rec->PP_LINES = fields[2];
            rec->PP_COND = fields[3];
            // Counted from the file on disk, not from the preprocessed text, and cached in the
            // record for later calls.
            rec->LINES = cpp_file_lines(rec);
            inctree_pop();
        }
        if (g_cur_file) lower_line(g_cur_file->line == 1 ? 1 : 2);
        break;
    }
    case MarkerKind::fileend:
        // Booked before the numbers are read, so the code lines are kept even if the input ends
        // inside this marker.
        book_code_lines();
        if (marker_read_numbers(fields, MARK_FILEEND_FIELDS) < 0) return -1;
        end_directive_at_newline();
        // The main file's counts go to the record of the open context, not to a node of the
        // include tree.
        if (g_cur_file && g_cur_file->record) {
            g_cur_file->record->PP_LINES = fields[0];
            g_cur_file->record->PP_COND = fields[1];
        }
        break;
    case MarkerKind::none:
        break;
    }
    return 1;
}

}  // namespace
