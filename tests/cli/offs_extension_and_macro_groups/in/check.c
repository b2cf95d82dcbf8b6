/* The layout of the fixture's types as the compiler sees it: the members of the anonymous
   unions and of the anonymous structure are members of their owner. */
#include <stddef.h>
#include <stdio.h>
#include "macros.h"
#include "types.h"

#define TYPE(t) printf("type %s\n", #t)
#define MEMBER(t, m) printf("%s %lu %lu\n", #m, (unsigned long)offsetof(t, m), (unsigned long)sizeof(((t *)0)->m))
#define TOTAL(t) printf("total %lu\n", (unsigned long)sizeof(t))

int main(void)
{
    TYPE(struct h);
    MEMBER(struct h, c);
    MEMBER(struct h, s);
    MEMBER(struct h, l);
    MEMBER(struct h, x);
    TOTAL(struct h);
    TYPE(struct ru);
    MEMBER(struct ru, a);
    MEMBER(struct ru, x);
    MEMBER(struct ru, y);
    MEMBER(struct ru, z);
    MEMBER(struct ru, w);
    TOTAL(struct ru);
    TYPE(struct S);
    MEMBER(struct S, p);
    MEMBER(struct S, ID);
    MEMBER(struct S, IV);
    MEMBER(struct S, count);
    MEMBER(struct S, fp);
    MEMBER(struct S, after);
    TOTAL(struct S);
    TYPE(struct T);
    MEMBER(struct T, t);
    TOTAL(struct T);
    TYPE(struct U);
    MEMBER(struct U, p);
    MEMBER(struct U, c);
    MEMBER(struct U, q);
    TOTAL(struct U);
    return 0;
}
