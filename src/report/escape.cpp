// Escaping helpers shared by every writer of pages, help files, graphs, models and generated code.
#include "report/escape.h"

#include <cstdint>
#include <cstdio>

namespace {

// Turns raw text into a form that can be placed inside HTML, URLs, scripts, RTF, graph labels,
// model strings or C code. Each public function makes one pass over its input and returns a new
// string; an empty input gives an empty string. Bytes are handled as unsigned char wherever ranges
// are compared, since a plain char may be negative from 0x80 on. The functions share only the hex
// and model helpers and keep no state.
const char kHex[] = "0123456789ABCDEF";
const char kHexLower[] = "0123456789abcdef";

// The high half of the byte picks the first digit and the low half the second, so there are two
// digits even for small values: 0x0A with the prefix % gives %0A.
void append_hex(std::string& out, const char* prefix, unsigned char c, const char* digits)
{
    out += prefix;
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
}

// One byte of a Rose Petal or GML string: & and " as entities, control bytes as a blank.
void put_model_char(std::string& out, unsigned char c)
{
    if (c == '&')
        out += "&amp;";
    else if (c == '"')
        out += "&quot;";
    else if (c < 0x20 || c == 0x7F)
        out.push_back(' ');
    else
        out.push_back(static_cast<char>(c));
}

}  // namespace

std::string html_escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out.push_back(ch);
        }
    }
    return out;
}

std::string url_escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '.' || c == '_' || c == '~' || c == '/' || c == ':' || c == '@';
        if (keep)
            out.push_back(ch);
        else
            append_hex(out, "%", c, kHex);
    }
    return out;
}

std::string js_string_escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // For "</" only the backslash is added here; the slash follows in the next round as an
    // ordinary character, which completes "<\/". The \x escape takes exactly two digits, so a hex
    // digit that follows in the text is not drawn into it.
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\'')
            out += "\\'";
        else if (c == '"')
            out += "\\\"";
        else if (c == '<' && i + 1 < text.size() && text[i + 1] == '/')
            out += "<\\";
        else if (c < 0x20 || c >= 0x7F)
            append_hex(out, "\\x", c, kHex);
        else
            out.push_back(static_cast<char>(c));
    }
    return out;
}

// The escapes are applied in the reverse of the order in which a browser undoes them: attribute,
// script string, URL. For a'b the first step gives a%27b, in which the other two find nothing to
// change.
std::string html_script_url(std::string_view url)
{
    return html_escape(js_string_escape(url_escape(url)));
}

std::string rtf_escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\\' || c == '{' || c == '}') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (c < 0x20 || c >= 0x80) {
            append_hex(out, "\\'", c, kHexLower);
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

// The line end is tested before the other control bytes, which would otherwise turn it into a
// blank.
std::string graph_label_escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\\' || c == '"') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7F) {
            out.push_back(' ');
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

// Bytes from 0x80 pass through unchanged, unlike in gml_string_escape.
std::string model_string_escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) put_model_char(out, static_cast<unsigned char>(ch));
    return out;
}

namespace {

// The length of the well-formed UTF-8 character at the start of TEXT and its code point, or 0
// (overlong forms, surrogates and code points past U+10FFFF are not well-formed).
std::size_t utf8_char(std::string_view text, std::uint32_t& code)
{
    // The text must not be empty, as its first byte is read before any length check.
    const unsigned char c = static_cast<unsigned char>(text[0]);
    std::size_t len = 0;
    std::uint32_t min = 0;
    // Lead bytes 0xC0 and 0xC1 are left out because they could only start overlong forms. The
    // bytes C3 A9 give len 2 and code 3, then (3 << 6) | 0x29 = 233.
    if (c >= 0xC2 && c <= 0xDF) len = 2, code = c & 0x1F, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF) len = 3, code = c & 0x0F, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4) len = 4, code = c & 0x07, min = 0x10000;
    else return 0;
    if (text.size() < len) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        const unsigned char k = static_cast<unsigned char>(text[i]);
        if ((k & 0xC0) != 0x80) return 0;
        code = (code << 6) | (k & 0x3F);
    }
    // min catches the longer overlong forms: E0 80 AF decodes to 0x2F, which is below 0x800.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

std::string gml_string_escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            std::uint32_t code = c;
            std::size_t len = utf8_char(text.substr(i), code);
            // utf8_char may have changed code before it failed, so the byte value is set again. A
            // lone 0xE9 thus becomes &#233; and the scan moves on by one byte.
            if (len == 0) code = c, len = 1;
            out += "&#";
            out += std::to_string(code);
            out += ';';
            i += len;
            continue;
        }
        put_model_char(out, c);
        ++i;
    }
    return out;
}

std::string c_string_escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '?': out += "\\?"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c < 0x20 || c >= 0x7F) {
                char buf[8];
                // Always three digits, the most an octal escape can take, so a digit that follows
                // stays separate: byte 1 before the character 2 gives \0012.
                std::snprintf(buf, sizeof buf, "\\%03o", c);
                out += buf;
            } else {
                out.push_back(ch);
            }
        }
    }
    return out;
}

std::string c_comment_escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (i + 1 < text.size() && ((text[i] == '*' && text[i + 1] == '/') ||
                                    (text[i] == '/' && text[i + 1] == '*')))
            out.push_back(' ');
    }
    return out;
}
