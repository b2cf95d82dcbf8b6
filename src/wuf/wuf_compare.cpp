// WUF's comparators over elements that point to a function entry: by name (then type text,
// definition file and line), by calls to the function, by definition line and by call depth.
#include "wuf/wuf_compare.h"

#include <cstdint>
#include <string_view>

#include "common/filereg.h"
#include "report/text_fold.h"
#include "wuf/func_table.h"

namespace {

const EntityEntry* elem(const void* p) { return *static_cast<EntityEntry* const*>(p); }

// The sign of a - b without the overflow of a 32-bit difference, so the order stays consistent.
int diff_u32(std::uint32_t a, std::uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

std::string_view type_of(const EntityEntry* e)
{
    const FunctionDef* d = fdef(e);
    return d && d->type_text ? std::string_view(d->type_text) : std::string_view();
}

std::string_view file_of(const EntityEntry* e)
{
    const EntityDef* d = e->def;
    return d && d->file ? std::string_view(d->file->name) : std::string_view();
}

std::uint32_t field(const EntityEntry* e, std::uint32_t EntityDef::*f) { return e->def ? e->def->*f : 0; }

}  // namespace

int cmp_entry_by_name(const void* a, const void* b)
{
    const EntityEntry* x = elem(a);
    const EntityEntry* y = elem(b);
    if (int c = text_fold_compare(x->name, y->name)) return c;
    if (int c = text_fold_compare(type_of(x), type_of(y))) return c;
    if (int c = text_fold_compare(file_of(x), file_of(y))) return c;
    if (int c = diff_u32(field(x, &EntityDef::line), field(y, &EntityDef::line))) return c;
    // Names that differ only in letter case: their bytes decide, so that the order never depends
    // on the order in which the entries were made (a database read makes them in another order).
    int c = x->name.compare(y->name);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int cmp_entry_by_calls(const void* a, const void* b)
{
    std::uint32_t x = field(elem(a), &EntityDef::calls_to), y = field(elem(b), &EntityDef::calls_to);
    return x != y ? diff_u32(x, y) : cmp_entry_by_name(a, b);
}

int cmp_entry_by_line(const void* a, const void* b)
{
    std::uint32_t x = field(elem(a), &EntityDef::line), y = field(elem(b), &EntityDef::line);
    return x != y ? diff_u32(x, y) : cmp_entry_by_name(a, b);
}

int cmp_entry_by_level(const void* a, const void* b)
{
    std::uint32_t x = field(elem(a), &EntityDef::level), y = field(elem(b), &EntityDef::level);
    return x != y ? diff_u32(x, y) : cmp_entry_by_name(a, b);
}
