/* bs is declared extern first, then given a static inline body. */
extern void bs(int);
static inline void bs(int p) { }
