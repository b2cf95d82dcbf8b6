/* The layout of struct rec as the compiler sees it. */
#include <stddef.h>
#include <stdio.h>
#include "types.h"

/* The type is written into the macro, so it serves struct rec alone. */
#define MEMBER(m) printf("%s %lu %lu\n", #m, (unsigned long)offsetof(struct rec, m), (unsigned long)sizeof(((struct rec *)0)->m))

int main(void)
{
    printf("type struct rec\n");
    /* In a typedef list a star belongs to one declarator: pl is a pointer, l a plain long and pl2
       two longs. */
    MEMBER(pl); MEMBER(l); MEMBER(c1); MEMBER(l2); MEMBER(pl2); MEMBER(c2); MEMBER(a); MEMBER(b);
    /* c is three ints, 12 bytes with 4-byte ints, and ca five chars; cc is a single char, not a
       pointer. */
    MEMBER(c); MEMBER(c3); MEMBER(pcstr); MEMBER(cc); MEMBER(ca); MEMBER(fp); MEMBER(s); MEMBER(ps);
    MEMBER(end);
    printf("total %lu\n", (unsigned long)sizeof(struct rec));
    return 0;
}
