// Boxed rules, lines, titles, the banner and the creation-date box of the list file.
#include "common/boxes.h"

#include <cstdlib>
#include <cstring>

#include "common/messages.h"
#include "common/paths.h"
#include "common/state.h"

const char* g_box_chars = BOX_CHARS_CP437;
const char* g_tree_chars = TREE_CHARS_CP437;
FILE* g_out_list = nullptr;

void box_reset()
{
    g_box_chars = BOX_CHARS_CP437;
    g_tree_chars = TREE_CHARS_CP437;
    g_out_list = nullptr;
}

static void write_newlines(FILE* stream, std::uint32_t count)
{
    static const char newlines[16] = {'\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n',
                                      '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n'};
    while (count > 0) {
        std::uint32_t n = count < sizeof newlines ? count : sizeof newlines;
        fwrite_checked(newlines, 1, n, stream);
        count -= n;
    }
}

void box_print_rule(FILE* stream, bool top, std::uint32_t blank_before, std::uint32_t blank_after)
{
    if (!stream) return;
    write_newlines(stream, blank_before);
    char line[BOX_WIDTH];
    std::memset(line, g_box_chars[FC_HORIZONTAL], sizeof line);
    line[0] = g_box_chars[top ? FC_TOP_LEFT : FC_BOTTOM_LEFT];
    line[BOX_WIDTH - 1] = g_box_chars[top ? FC_TOP_RIGHT : FC_BOTTOM_RIGHT];
    fwrite_checked(line, 1, sizeof line, stream);
    write_newlines(stream, blank_after);
}

void box_print_text(FILE* stream, std::string_view text, std::int32_t column, bool newline)
{
    if (!stream) return;
    char line[BOX_WIDTH + 1];
    std::memset(line, ' ', BOX_WIDTH);
    line[0] = line[BOX_WIDTH - 1] = g_box_chars[FC_VERTICAL];
    line[BOX_WIDTH] = '\n';

    // Lengths beyond the box all start at column 1; clamping keeps the arithmetic in range.
    std::int64_t length = static_cast<std::int64_t>(text.size());
    std::int64_t start;
    if (column == -1)
        start = (78 - length) / 2 + 1;
    else if (column == 0)
        start = 2;
    else
        start = column;
    if (start < 1) start = 1;

    for (std::size_t i = 0; i < text.size() && start + static_cast<std::int64_t>(i) < BOX_WIDTH - 1;
         ++i)
        line[start + i] = text[i];
    fwrite_checked(line, 1, newline ? BOX_WIDTH + 1 : BOX_WIDTH, stream);
}

void box_print_title(FILE* stream, std::string_view text, std::int32_t column,
                     std::uint32_t blank_before, std::uint32_t blank_after)
{
    box_print_rule(stream, true, blank_before, 1);
    box_print_text(stream, text, column, false);
    box_print_rule(stream, false, 1, blank_after);
}

void box_print_banner(FILE* stream)
{
    box_print_rule(stream, true, 0, 1);
    box_print_text(stream, g_banner, -1, true);
    box_print_rule(stream, false, 0, 2);
}

std::string box_date_text(const std::tm& t)
{
    static const char days[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char months[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* day = t.tm_wday >= 0 && t.tm_wday < 7 ? days[t.tm_wday] : "???";
    const char* month = t.tm_mon >= 0 && t.tm_mon < 12 ? months[t.tm_mon] : "???";
    return format("%.3s %.3s%3d %.2d:%.2d:%.2d %d", day, month, t.tm_mday, t.tm_hour, t.tm_min,
                  t.tm_sec, 1900 + t.tm_year);
}

void box_print_creation_date()
{
    if (!g_out_list) return;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // The user's own zone: while the run forces GMT0, the zone of the start is put back for the
    // conversion (also when TZ was unset, which means the system's zone rather than GMT) and
    // GMT0 is forced again, keeping the start value for the next time.
    const char* tz = std::getenv("TZ");
    if (tz && std::strcmp(tz, "GMT0") == 0) {
        tz_restore_original();
        localtime_r(&now, &local);
        tz_force_gmt(true);
    } else {
        tzset();
        localtime_r(&now, &local);
    }
    std::string line = "File creation date: " + box_date_text(local);
    box_print_rule(g_out_list, true, 0, 1);
    box_print_text(g_out_list, line, 9, true);
    box_print_rule(g_out_list, false, 0, 2);
}
