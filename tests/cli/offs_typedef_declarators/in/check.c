/* The layout of every name that denotes one of the fixture's structures or unions, in name
   order, as the compiler sees it. */
#include <stddef.h>
#include <stdio.h>
#include "types.h"

#define TYPE(t) printf("type %s\n", #t)
#define MEMBER(t, m) printf("%s %lu %lu\n", #m, (unsigned long)offsetof(t, m), (unsigned long)sizeof(((t *)0)->m))
#define UMEMBER(t, m) printf("%s 0 %lu\n", #m, (unsigned long)sizeof(((t *)0)->m))
#define TOTAL(t) printf("total %lu\n", (unsigned long)sizeof(t))
#define HOLDER_OF(t) TYPE(t); MEMBER(t, first); MEMBER(t, pair); MEMBER(t, n); MEMBER(t, l); TOTAL(t)
#define LINE_OF(t) TYPE(t); MEMBER(t, tag); MEMBER(t, pos); MEMBER(t, next); TOTAL(t)
#define NUM_OF(t) TYPE(t); UMEMBER(t, c); UMEMBER(t, d); UMEMBER(t, i); TOTAL(t)
#define PT_OF(t) TYPE(t); MEMBER(t, x); MEMBER(t, y); TOTAL(t)

int main(void)
{
    HOLDER_OF(HOLDER);
    LINE_OF(L1);
    LINE_OF(LINE);
    LINE_OF(LINE2);
    NUM_OF(NUM);
    PT_OF(PT);
    HOLDER_OF(struct holder);
    LINE_OF(struct line);
    PT_OF(struct pt);
    NUM_OF(union num);
    return 0;
}
