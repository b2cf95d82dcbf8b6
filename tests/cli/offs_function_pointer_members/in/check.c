/* The layout of the fixture's structure as the compiler sees it. */
#include <stddef.h>
#include <stdio.h>
#include "types.h"
#ifndef __cplusplus
#include "nested.h"
#endif

#define TYPE(t) printf("type %s\n", #t)
#define MEMBER(t, m) printf("%s %lu %lu\n", #m, (unsigned long)offsetof(t, m), (unsigned long)sizeof(((t *)0)->m))
#define TOTAL(t) printf("total %lu\n", (unsigned long)sizeof(t))

int main(void)
{
    TYPE(struct handlers);
    MEMBER(struct handlers, id);
    MEMBER(struct handlers, sig);
    MEMBER(struct handlers, fp);
    /* table is an array of four function pointers, 32 bytes with 8-byte pointers. */
    MEMBER(struct handlers, table);
    MEMBER(struct handlers, afp);
    /* pa is one pointer to an array, so its size is that of a single pointer, not of three. */
    MEMBER(struct handlers, pa);
    MEMBER(struct handlers, name);
    MEMBER(struct handlers, pp);
    MEMBER(struct handlers, tail);
    TOTAL(struct handlers);
#ifndef __cplusplus
    /* struct maker exists only when nested.h was included, so this condition must match the one
       around that include. */
    TYPE(struct maker);
    MEMBER(struct maker, make);
    /* make returns through a chain of functions but is itself one pointer, so tail starts right
       after a pointer's width. */
    MEMBER(struct maker, tail);
    TOTAL(struct maker);
#endif
    return 0;
}
