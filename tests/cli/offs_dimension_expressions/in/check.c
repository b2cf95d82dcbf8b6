/* The layout of struct rec as the C compiler sees it. */
#include <stddef.h>
#include <stdio.h>
#include "rec.h"

#define TYPE(t) printf("type %s\n", #t)
/* Both values come from the compiler, so they follow the target's own type sizes and alignment. */
#define MEMBER(t, m) printf("%s %lu %lu\n", #m, (unsigned long)offsetof(t, m), (unsigned long)sizeof(((t *)0)->m))
#define TOTAL(t) printf("total %lu\n", (unsigned long)sizeof(t))

int main(void)
{
    TYPE(struct rec);
    MEMBER(struct rec, id);
    /* (8*2)+1 gives 17 chars, so this prints 4 17 with 4-byte ints. */
    MEMBER(struct rec, hex);
    /* The string has 12 characters and sizeof counts the terminating null too, which makes 13. */
    MEMBER(struct rec, ip);
    MEMBER(struct rec, tail);
    MEMBER(struct rec, words);
    MEMBER(struct rec, pick);
    /* NAME_LEN is 16, so the condition holds and half gets 16 / 2 = 8 chars; spare beside it is a
       single char. */
    MEMBER(struct rec, half);
    MEMBER(struct rec, spare);
    MEMBER(struct rec, grid);
    MEMBER(struct rec, nested);
    MEMBER(struct rec, quoted);
    /* The bit-field flag stands before last in rec but has no offset to print. */
    MEMBER(struct rec, last);
    TOTAL(struct rec);
    return 0;
}
