/*
 * Keeps structures by compiler macros; the three tests are independent, so more than one may pass.
 */
#ifdef M_I86LM
struct large { int l; };
#endif
#if _MSC_VER == 700
struct msc { int m; };
#endif
#ifdef M_I86SM
struct small { int s; };
#endif
