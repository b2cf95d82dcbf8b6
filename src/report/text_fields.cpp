// CSV-style fields of the separator-formatted text files.
#include "report/text_fields.h"
#include "report/text_fields_internal.h"

#include "common/messages.h"

// Builds a row whole in memory, quoting just the fields that need it, and hands it to the checked
// writer in one call; nothing is kept between rows.
std::string text_field(std::string_view field, char separator)
{
    bool quote = false;
    for (char ch : field)
        if (ch == separator || ch == '"' || ch == '\n' || ch == '\r') {
            quote = true;
            break;
        }
    if (!quote) return std::string(field);
    std::string out;
    out.reserve(field.size() + 2);
    out.push_back('"');
    for (char ch : field) {
        // With ';' as separator, a"b becomes "a""b" and a;b becomes "a;b".
        if (ch == '"') out.push_back('"');
        out.push_back(ch);
    }
    out.push_back('"');
    return out;
}

std::string text_row(std::initializer_list<std::string_view> fields, char separator)
{
    std::string row;
    bool first = true;
    for (std::string_view f : fields) {
        // The separator goes before every field but the first, so an empty field keeps its column:
        // a, empty, c gives a;;c.
        if (!first) row.push_back(separator);
        first = false;
        row += text_field(f, separator);
    }
    row.push_back('\n');
    return row;
}

void write_text_row(FILE* stream, std::initializer_list<std::string_view> fields, char separator)
{
    fputs_checked(text_row(fields, separator), stream);
}
