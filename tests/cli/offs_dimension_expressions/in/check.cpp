// The layout of the fixture's classes as the C++ compiler sees it, in the name order of -O+
// (names compared case-insensitively: "class Counter", "Counter", "Holder", "rec", "struct Holder",
// "struct rec").
#include <cstddef>
#include <cstdio>
#include "rec.h"
#include "cls.hpp"

#define TYPE(t) std::printf("type %s\n", #t)
#define MEMBER(t, m) std::printf("%s %lu %lu\n", #m, (unsigned long)offsetof(t, m), (unsigned long)sizeof(((t *)0)->m))
#define TOTAL(t) std::printf("total %lu\n", (unsigned long)sizeof(t))

#define COUNTER(t) TYPE(t); MEMBER(t, value); MEMBER(t, i); MEMBER(t, f); MEMBER(t, pair); \
    MEMBER(t, label); MEMBER(t, weight); TOTAL(t)
#define HOLDER(t) TYPE(t); MEMBER(t, box); MEMBER(t, c); TOTAL(t)
#define REC(t) TYPE(t); MEMBER(t, id); MEMBER(t, hex); MEMBER(t, ip); MEMBER(t, tail); MEMBER(t, words); \
    MEMBER(t, pick); MEMBER(t, half); MEMBER(t, spare); MEMBER(t, grid); MEMBER(t, nested); MEMBER(t, quoted); MEMBER(t, last); TOTAL(t)

int main()
{
    COUNTER(class Counter);
    HOLDER(struct Holder);
    REC(struct rec);
    return 0;
}
