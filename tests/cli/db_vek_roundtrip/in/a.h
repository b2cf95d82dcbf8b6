/*
 * hdr only points to struct line, so that type may still be incomplete here.
 */
#include "b.h"
typedef struct hdr { const int q; unsigned long w[4]; struct line *next; } hdr_t;
