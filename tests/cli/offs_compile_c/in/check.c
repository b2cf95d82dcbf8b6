/* The layout of the fixture's types as the compiler sees it. */
#include <stddef.h>
#include <stdio.h>
#include "types.h"

#define TYPE(t) printf("type %s\n", #t)
/* The null pointer serves sizeof for its type alone and is never read. */
#define MEMBER(t, m) printf("%s %lu %lu\n", #m, (unsigned long)offsetof(t, m), (unsigned long)sizeof(((t *)0)->m))
/* A union's members all start at offset 0, so the zero is written out and only the size is
   computed. */
#define UMEMBER(t, m) printf("%s 0 %lu\n", #m, (unsigned long)sizeof(((t *)0)->m))
#define TOTAL(t) printf("total %lu\n", (unsigned long)sizeof(t))

int main(void)
{
    TYPE(struct flags);
    /* The bit-fields f and g are passed over, since neither offsetof nor sizeof accepts a
       bit-field. */
    MEMBER(struct flags, a);
    MEMBER(struct flags, tail);
    TOTAL(struct flags);
    TYPE(struct inner);
    MEMBER(struct inner, c);
    MEMBER(struct inner, d);
    TOTAL(struct inner);
    TYPE(struct outer);
    MEMBER(struct outer, tag);
    /* With 4-byte ints this prints 4 32: three padding bytes follow tag, and 4 * 2 ints take 32
       bytes. */
    MEMBER(struct outer, grid);
    MEMBER(struct outer, in);
    MEMBER(struct outer, v);
    MEMBER(struct outer, s);
    /* struct inner takes 16 bytes where double is aligned to 8, so the three elements print a size
       of 48. */
    MEMBER(struct outer, list);
    TOTAL(struct outer);
    TYPE(union value);
    UMEMBER(union value, i);
    UMEMBER(union value, p);
    UMEMBER(union value, d);
    UMEMBER(union value, in);
    TOTAL(union value);
    return 0;
}
