/* The layout of the C fixture's structure as the compiler sees it. */
#include <stddef.h>
#include <stdio.h>
#include "point.h"

#define MEMBER(t, m) printf("%s %lu %lu\n", #m, (unsigned long)offsetof(t, m), (unsigned long)sizeof(((t *)0)->m))

int main(void)
{
    printf("type struct point\n");
    MEMBER(struct point, x);
    MEMBER(struct point, tag);
    MEMBER(struct point, w);
    printf("total %lu\n", (unsigned long)sizeof(struct point));
    return 0;
}
