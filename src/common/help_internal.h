// The help pager with its page length, terminal test and wait made explicit, so that the paging
// can be exercised without a console.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "common/help.h"

struct HelpPager {
    std::int32_t page_length = 25;
    bool paging = false;               // false: no terminal, never wait
    std::function<void()> wait;        // the prompt (page_wait_return on the console)
    std::int32_t counter = 0;          // lines on the current screen
};

// The text of one record: the format completed with its two arguments.
std::string help_format_text(const char* fmt, const HelpArg& a1, const HelpArg& a2);

void help_print_table_with(const HelpRecord* table, HelpPager& pager);
void help_print_by_category_with(const HelpRecord* table, const HelpCategory* categories,
                                 HelpPager& pager);

// "<press return>" on the console until a key is pressed; nothing without a terminal.
void page_wait_return();
