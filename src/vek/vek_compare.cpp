// VEK's comparators: by name (then definition file name and line), by use count, by definition
// line and by nesting level, each falling back to the name order.
#include "vek/vek_compare.h"
#include "vek/vek_compare_internal.h"

#include <cstdint>

#include "common/filereg.h"
#include "report/text_fold.h"

int cmp_text_fold(std::string_view a, std::string_view b) { return text_fold_compare(a, b); }

static const EntityEntry* elem(const void* p) { return *static_cast<EntityEntry* const*>(p); }

// The sign of a - b. For counts below 2^31 it is the sign of the 32-bit difference; unlike the
// difference it stays a consistent order for larger values, which the array sort relies on.
static int diff_u32(std::uint32_t a, std::uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

int cmp_entry_by_name(const void* a, const void* b)
{
    const EntityEntry* x = elem(a);
    const EntityEntry* y = elem(b);
    if (int c = cmp_text_fold(x->name, y->name)) return c;
    const FileRecord* fx = x->def ? x->def->file : nullptr;
    const FileRecord* fy = y->def ? y->def->file : nullptr;
    if (int c = cmp_text_fold(fx ? fx->name : std::string_view(), fy ? fy->name : std::string_view()))
        return c;
    if (int c = diff_u32(x->def ? x->def->line : 0, y->def ? y->def->line : 0)) return c;
    // Names that differ only in letter case: their bytes decide, so that the order never depends
    // on the order in which the entries were made (a database read makes them in another order).
    int c = x->name.compare(y->name);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int cmp_entry_by_calls(const void* a, const void* b)
{
    std::uint32_t x = elem(a)->def->calls_to, y = elem(b)->def->calls_to;
    return x != y ? diff_u32(x, y) : cmp_entry_by_name(a, b);
}

int cmp_entry_by_line(const void* a, const void* b)
{
    std::uint32_t x = elem(a)->def->line, y = elem(b)->def->line;
    return x != y ? diff_u32(x, y) : cmp_entry_by_name(a, b);
}

int cmp_entry_by_level(const void* a, const void* b)
{
    std::uint32_t x = elem(a)->def->level, y = elem(b)->def->level;
    return x != y ? diff_u32(x, y) : cmp_entry_by_name(a, b);
}
