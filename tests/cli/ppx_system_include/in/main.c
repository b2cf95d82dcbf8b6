/*
 * size_t comes from stddef.h, so n does not depend on which stdio.h is found.
 */
#include <stddef.h>
#include <stdio.h>
size_t n;
