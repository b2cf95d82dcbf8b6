/* fb calls tgt through the macro mb, just as fa in a.c does through ma. */
#define mb tgt
int fb(void) { return mb(); }
