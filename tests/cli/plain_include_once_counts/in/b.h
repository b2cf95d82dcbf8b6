/*
 * The guard matters because main.c gets this header directly and through a.h.
 */
#ifndef B_H
#define B_H
struct b { char c; };
static int fb(void) { return 1; }
#endif
