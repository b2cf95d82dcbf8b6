/* The layout of deflate_state as the compiler sees it. */
#include <stddef.h>
#include <stdio.h>
#include "types.h"

#define MEMBER(t, m) printf("%s %lu %lu\n", #m, (unsigned long)offsetof(t, m), (unsigned long)sizeof(((t *)0)->m))

int main(void)
{
    printf("type deflate_state\n");
    MEMBER(deflate_state, a);
    MEMBER(deflate_state, d);
    /* size carries aligned(16); with 8-byte pointers d ends at 16, so no extra padding is needed. */
    MEMBER(deflate_state, size);
    MEMBER(deflate_state, x);
    MEMBER(deflate_state, cp);
    MEMBER(deflate_state, vp);
    MEMBER(deflate_state, far_d);
    /* The alignment of size also rounds the total: 56 bytes of members become 64 with 8-byte
       pointers and longs. */
    printf("total %lu\n", (unsigned long)sizeof(deflate_state));
    return 0;
}
