/* Makes m4 another name for m0; b.c calls both names. */
#define m4 m0
