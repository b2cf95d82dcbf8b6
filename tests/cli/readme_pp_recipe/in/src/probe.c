/*
 * Copies probe records and works out a stamp from an id; the #if checks stop the build where
 * integer limits differ from those expected.
 */
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <errno.h>
#include "probe.h"

#if UCHAR_MAX != 255
#error "UCHAR_MAX is not 255"
#endif
#if INT_MAX != 2147483647
#error "INT_MAX is not 2147483647"
#endif
#if LONG_MAX == INT_MAX
#error "long is no wider than int"
#endif

int probe_copy(struct probe *to, const struct probe *from)
{
    if (to == NULL)
        return errno = EINVAL, -1;
    /* A shallow copy: both records then share the same out stream. from must not be null. */
    memcpy(to, from, sizeof *to);
    return 0;
}

#if UINT32_MAX != 0xffffffff
#error "UINT32_MAX is not 0xffffffff"
#endif

uint64_t probe_stamp(const struct probe *p)
{
    /* The 64-bit constant widens the product, so a large id does not wrap at 32 bits; id 2 gives
       10 + 7 + 1 = 18. */
    return p->id * UINT64_C(5) + INT32_C(7) + UINT32_C(1);
}
