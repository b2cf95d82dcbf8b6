/*
 * Ends the chain: it includes nothing, and f16 returns 0.
 */
#ifndef H16_H
#define H16_H
struct s16 { int m16; };
static int f16(void) { return 0; }
#endif
