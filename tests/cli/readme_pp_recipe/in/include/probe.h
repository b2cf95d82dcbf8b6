/*
 * Describes a probe record that callers own and hand to the functions by pointer.
 */
#include <stdint.h>
#include <stdio.h>

struct probe {
    uint32_t id;
    uint64_t stamp;
    size_t len;
    FILE *out;
};

int probe_copy(struct probe *to, const struct probe *from);
uint64_t probe_stamp(const struct probe *p);
