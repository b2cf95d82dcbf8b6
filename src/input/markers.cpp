// Reading the preprocessors' marker lines back: the marker words, quoted file names and the
// number fields of the end markers.
#include "input/markers.h"

#include "common/messages.h"
#include "input/scan.h"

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
            for (; j < text.size() && j < i + 4 && text[j] >= '0' && text[j] <= '7'; ++j)
                v = v * 8 + static_cast<unsigned>(text[j] - '0');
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
        if (g_token == "-") {
            negative = true;
            if (scan_token() == -1) return -1;
        }
        if (g_token_class != TC_NUMBER) break;
        std::uint32_t v = 0;
        for (char ch : g_token) {
            if (ch < '0' || ch > '9') break;
            v = v * 10u + static_cast<std::uint32_t>(ch - '0');
        }
        fields[got++] = negative ? 0u - v : v;
    }
    return got;
}
