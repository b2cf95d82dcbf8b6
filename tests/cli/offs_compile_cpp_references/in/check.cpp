// The layout of the fixture's types as the compiler sees it; a reference member's storage is a
// pointer's. A class with a reference member is no standard-layout class: g++ warns of offsetof.
#include <cstddef>
#include <cstdio>
#include "layout.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

#define TYPE(name) std::printf("type %s\n", name)
#define MEMBER(t, m) std::printf("%s %lu %lu\n", #m, (unsigned long)offsetof(t, m), (unsigned long)sizeof(((t *)0)->m))
#define REFERENCE(t, m) std::printf("%s %lu %lu\n", #m, (unsigned long)offsetof(t, m), (unsigned long)sizeof(void *))
#define TOTAL(t) std::printf("total %lu\n", (unsigned long)sizeof(t))

int main()
{
    TYPE("Refs");
    MEMBER(Refs, c);
    REFERENCE(Refs, r);
    MEMBER(Refs, s);
    REFERENCE(Refs, pr);
    REFERENCE(Refs, rr);
    TOTAL(Refs);
    TYPE("Ref");
    REFERENCE(Ref, info);
    MEMBER(Ref, n);
    TOTAL(Ref);
    TYPE("struct AN");
    MEMBER(AN, a);
    TOTAL(AN);
    TYPE("Padded");
    MEMBER(Padded, c);
    MEMBER(Padded, d);
    MEMBER(Padded, s);
    TOTAL(Padded);
    TYPE("struct Info");
    MEMBER(Info, i);
    TOTAL(Info);
    return 0;
}
