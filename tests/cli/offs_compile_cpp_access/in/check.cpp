// The layout of the fixture's classes as the compiler sees it, nested types named by their
// owners; compiled, as the offset program is, with access checking off.
#include <cstddef>
#include <cstdio>
#include "store.h"

#define TYPE(name) std::printf("type %s\n", name)
#define MEMBER(t, m) std::printf("%s %lu %lu\n", #m, (unsigned long)offsetof(t, m), (unsigned long)sizeof(((t *)0)->m))
#define TOTAL(t) std::printf("total %lu\n", (unsigned long)sizeof(t))

int main()
{
    TYPE("Store");
    MEMBER(Store, first);
    MEMBER(Store, flags);
    MEMBER(Store, slot);
    MEMBER(Store, name);
    MEMBER(Store, entries);
    MEMBER(Store, total);
    TOTAL(Store);
    TYPE("struct Entry");
    MEMBER(Store::Entry, key);
    MEMBER(Store::Entry, weight);
    TOTAL(Store::Entry);
    TYPE("Slot");
    MEMBER(Store::Slot, tag);
    MEMBER(Store::Slot, mark);
    TOTAL(Store::Slot);
    TYPE("class Mark");
    MEMBER(Store::Slot::Mark, stamp);
    MEMBER(Store::Slot::Mark, c);
    TOTAL(Store::Slot::Mark);
    TYPE("Derived");
    MEMBER(Derived, c);
    TOTAL(Derived);
    return 0;
}
