#include <stdint.h>
#include <stdio.h>

struct probe {
    uint32_t id;
    size_t len;
    FILE *out;
};

int probe_copy(struct probe *to, const struct probe *from);
