// The help printers: label column, category headers and the console pager.
#include "common/help.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/help_internal.h"
#include "common/messages.h"
#include "platform/terminal.h"

// Completes a help format with typed arguments: each conversion takes the next argument and is
// printed as its own type, so no format can read an argument of the wrong kind.
std::string help_format_text(const char* fmt, const HelpArg& a1, const HelpArg& a2)
{
    std::string out;
    if (!fmt) return out;
    // Conversions beyond the two arguments print an empty text or 0.
    const HelpArg* args[2] = {&a1, &a2};
    // Stands in for each argument past the second, so a format with too many conversions never
    // reads beyond the array.
    const HelpArg none("");
    int next = 0;
    for (const char* p = fmt; *p;) {
        if (*p != '%') {
            out.push_back(*p++);
            continue;
        }
        // Keeps the position of the percent sign, so a sequence that turns out not to be a
        // supported conversion can be copied out unchanged.
        const char* start = p++;
        if (*p == '%') {
            out.push_back('%');
            ++p;
            continue;
        }
        // The conversion is rebuilt from its flags, width and precision only. Length modifiers are
        // skipped, because the type printed is the one HelpArg holds: "%-5hu" becomes "%-5lu".
        std::string fmt_part = "%";
        while (*p && std::strchr("-+ #0", *p)) fmt_part.push_back(*p++);
        while (*p >= '0' && *p <= '9') fmt_part.push_back(*p++);
        if (*p == '.') {
            fmt_part.push_back(*p++);
            while (*p >= '0' && *p <= '9') fmt_part.push_back(*p++);
        }
        while (*p && std::strchr("hlLqjzt", *p)) ++p;
        char conv = *p;
        // The end of the string must be tested first, since strchr also finds the terminating
        // null. A rejected sequence takes no argument, so the next valid conversion still gets the
        // one meant for it.
        if (!conv || !std::strchr("sdiuoxXc", conv)) {
            // Not a conversion the help texts use: shown as written.
            if (conv) ++p;
            out.append(start, p);
            continue;
        }
        ++p;
        const HelpArg& arg = next < 2 ? *args[next] : none;
        ++next;
        if (conv == 's') {
            if (arg.is_text)
                out += format(fmt_part.append("s").c_str(), arg.text ? arg.text : "(null)");
            else
                out += format(fmt_part.append("s").c_str(), std::to_string(arg.number).c_str());
        } else if (conv == 'c') {
            out += format(fmt_part.append("c").c_str(), static_cast<int>(arg.number & 0xFFu));
        } else if (conv == 'd' || conv == 'i') {
            out += format(fmt_part.append("ld").c_str(), static_cast<long>(arg.number));
        } else {
            fmt_part.push_back('l');
            fmt_part.push_back(conv);
            out += format(fmt_part.c_str(), arg.number);
        }
    }
    return out;
}

namespace {

// Counts a line about to be printed; at the page's end the prompt runs and a new page starts.
void count_line(HelpPager& pager)
{
    // Must run before the line is printed. With a page length of 24 and a counter starting at 0,
    // 24 lines pass and the 25th waits first; the counter then goes to 2 and at once to 3, so
    // later pages hold 22 lines.
    if (pager.counter == pager.page_length && pager.paging) {
        if (pager.wait) pager.wait();
        pager.counter = 2;
    }
    ++pager.counter;
}

// Waits once more after the last line when fewer than four lines of the page are left: with 24
// lines, a counter of 21 waits and 20 does not.
void finish(HelpPager& pager)
{
    if (pager.paging && pager.counter > pager.page_length - 4 && pager.wait) pager.wait();
}

// Measures the whole table up to the first record without text, so the text column stays the same
// across categories.
std::size_t label_width(const HelpRecord* table)
{
    std::size_t width = 0;
    for (const HelpRecord* r = table; r && r->text; ++r)
        if (r->label && std::strlen(r->label) > width) width = std::strlen(r->label);
    return width;
}

void print_record(const HelpRecord& r, std::size_t width, HelpPager& pager)
{
    count_line(pager);
    std::string line;
    if (r.label) {
        line = r.label;
        // WIDTH must be no less than the label's length, or the unsigned subtraction wraps. With
        // width 10, a label of 4 characters gets 7 blanks. A record without a label gets no
        // padding at all.
        line.append(width + 1 - line.size(), ' ');
    }
    line += help_format_text(r.text, r.arg1, r.arg2);
    line.push_back('\n');
    msg_print_text(line);
}

HelpPager console_pager(std::int32_t lines_used)
{
    HelpPager pager;
    pager.paging = term_interactive();
    pager.page_length = term_page_rows();
    pager.wait = page_wait_return;
    pager.counter = lines_used;
    return pager;
}

} // namespace

void help_print_table_with(const HelpRecord* table, HelpPager& pager)
{
    std::size_t width = label_width(table);
    for (const HelpRecord* r = table; r && r->text; ++r) print_record(*r, width, pager);
    finish(pager);
}

void help_print_by_category_with(const HelpRecord* table, const HelpCategory* categories,
                                 HelpPager& pager)
{
    std::size_t width = label_width(table);
    for (const HelpCategory* c = categories; c && c->name; ++c) {
        // A category with an empty name prints its records without a heading.
        if (*c->name) {
            count_line(pager);
            msg_print_text("\n");
            count_line(pager);
            msg_print_text(std::string(width + 1, ' ') + "---- " + c->name + " OPTIONS ----\n");
        }
        // A continuation record belongs to the nearest record above it that is not one, and prints
        // only if that record did. For records A, continuation, B, continuation, category A prints
        // the first two.
        bool follows_printed = false;
        for (const HelpRecord* r = table; r && r->text; ++r) {
            if (r->category == c->id) {
                print_record(*r, width, pager);
                follows_printed = true;
            } else if (r->category == HELP_CONTINUES && follows_printed) {
                print_record(*r, width, pager);
            } else {
                follows_printed = false;
            }
        }
    }
    finish(pager);
}

void help_print_table(const HelpRecord* table, std::int32_t lines_used)
{
    HelpPager pager = console_pager(lines_used);
    help_print_table_with(table, pager);
}

void help_print_by_category(const HelpRecord* table, const HelpCategory* categories,
                            std::int32_t lines_used)
{
    HelpPager pager = console_pager(lines_used);
    help_print_by_category_with(table, categories, pager);
}

void page_wait_return()
{
    if (!term_interactive()) return;
    // The prompt goes to stderr, so buffered help lines must reach the screen before it.
    std::fflush(stdout);
    {
        // Raw before the prompt shows, so a key typed at once is not echoed.
        TermRawMode raw;
        // Drops keys typed earlier, which would otherwise answer the prompt before it is read.
        term_flush_input();
        std::fputs("<press return>", stderr);
        std::fflush(stderr);
        term_read_key();
    }
    // Steps back over the 14 characters of the prompt, blanks them and steps back again, so the
    // next help line overwrites that place.
    std::fputs("\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b"
               "               "
               "\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b",
               stderr);
    std::fflush(stderr);
}
