/* The layout of the fixture's types as the compiler sees it. */
#include <stddef.h>
#include <stdio.h>
#include "types.h"

#define TYPE(t) printf("type %s\n", #t)
#define MEMBER(t, m) printf("%s %lu %lu\n", #m, (unsigned long)offsetof(t, m), (unsigned long)sizeof(((t *)0)->m))
#define TOTAL(t) printf("total %lu\n", (unsigned long)sizeof(t))

int main(void)
{
    TYPE(struct a1);
    MEMBER(struct a1, m5);
    MEMBER(struct a1, m3);
    MEMBER(struct a1, m4);
    MEMBER(struct a1, next);
    TOTAL(struct a1);
    TYPE(struct b);
    MEMBER(struct b, c);
    /* aligned(8) moves m1 from offset 1 to 8, while its size stays 1. */
    MEMBER(struct b, m1);
    /* aligned(16) places m3 at 16 and raises the alignment of the whole structure, so the total is
       a multiple of 16. */
    MEMBER(struct b, m3);
    MEMBER(struct b, m4);
    MEMBER(struct b, m6);
    MEMBER(struct b, m7);
    MEMBER(struct b, freeProc);
    /* struct s4 holds one char but is aligned to 8, so s prints a size of 8. */
    MEMBER(struct b, s);
    TOTAL(struct b);
    return 0;
}
