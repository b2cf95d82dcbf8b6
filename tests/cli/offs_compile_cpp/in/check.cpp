// The layout of the fixture's classes as the compiler sees it.
#include <cstddef>
#include <cstdio>
#include "shapes.h"

#define TYPE(t) std::printf("type %s\n", #t)
// #m prints the member's name as written, followed by its offset and size in bytes.
#define MEMBER(t, m) std::printf("%s %lu %lu\n", #m, (unsigned long)offsetof(t, m), (unsigned long)sizeof(((t *)0)->m))
#define TOTAL(t) std::printf("total %lu\n", (unsigned long)sizeof(t))

int main()
{
    TYPE(Labelled);
    MEMBER(Labelled, label);
    MEMBER(Labelled, id);
    TOTAL(Labelled);
    TYPE(Mixed);
    // Output for Mixed begins at total, because the bit-field flag has no offset that offsetof
    // could give.
    MEMBER(Mixed, total);
    MEMBER(Mixed, where);
    TOTAL(Mixed);
    TYPE(Point);
    // Point has a virtual destructor; where a table pointer leads the object, x follows it, at
    // offset 8 with 8-byte pointers.
    MEMBER(Point, x);
    MEMBER(Point, y);
    MEMBER(Point, name);
    MEMBER(Point, hook);
    TOTAL(Point);
    return 0;
}
