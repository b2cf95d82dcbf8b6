/*
 * Wraps read_a and write_b as load_a and save_b; the two definitions need NO_HTTP to be unset.
 */
#ifdef NO_HTTP
#define load_a(x) E_OFF
#define save_b(x) E_OFF
#endif
int load_a(int x) { return read_a(x); }
int save_b(int x) { return write_b(x); }
