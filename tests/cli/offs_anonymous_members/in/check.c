/* The layout of the fixture's types as the compiler sees it: the members of anonymous
   structures and unions are members of their owner. */
#include <stddef.h>
#include <stdio.h>
#include "anon.h"

#define TYPE(t) printf("type %s\n", #t)
/* sizeof does not evaluate its operand, so the null pointer is never followed. The casts make both
   values match %lu. */
#define MEMBER(t, m) printf("%s %lu %lu\n", #m, (unsigned long)offsetof(t, m), (unsigned long)sizeof(((t *)0)->m))
/* sizeof cannot be applied to a flexible array member, so the size is written as 0. */
#define FLEX(t, m) printf("%s %lu 0\n", #m, (unsigned long)offsetof(t, m))
#define TOTAL(t) printf("total %lu\n", (unsigned long)sizeof(t))

int main(void)
{
    TYPE(struct msg);
    MEMBER(struct msg, len);
    FLEX(struct msg, tail);
    TOTAL(struct msg);
    TYPE(struct page);
    MEMBER(struct page, flags);
    /* With 8-byte longs and pointers, lru and filler both print 8 8, as they overlap; mlock_count
       then prints 16 4 and mapping 24 8. */
    MEMBER(struct page, lru);
    MEMBER(struct page, filler);
    MEMBER(struct page, mlock_count);
    MEMBER(struct page, mapping);
    MEMBER(struct page, pp);
    MEMBER(struct page, pad);
    MEMBER(struct page, mapcount);
    MEMBER(struct page, page_type);
    MEMBER(struct page, refcount);
    TOTAL(struct page);
    TYPE(struct vma);
    MEMBER(struct vma, flags);
    MEMBER(struct vma, shared);
    MEMBER(struct vma, anon_name);
    MEMBER(struct vma, after);
    TOTAL(struct vma);
    TYPE(union mix);
    MEMBER(union mix, a);
    MEMBER(union mix, b);
    /* c is the one member of mix not at offset 0: it follows b in their structure and prints 8 8
       with 8-byte longs. */
    MEMBER(union mix, c);
    MEMBER(union mix, d);
    MEMBER(union mix, e);
    TOTAL(union mix);
    return 0;
}
