// one
/* two
 */
int f(void) { return h(); }
#ifdef NOT_DEFINED
#warn old compilers only
#ident_old "x"
#endif
// Stands after the #endif, so it is kept whether or not NOT_DEFINED is set.
int g(void) { return k(); }
