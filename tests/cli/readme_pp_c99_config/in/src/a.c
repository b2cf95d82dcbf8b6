/*
 * Stops the build unless HAVE_UNISTD_H is defined, then keeps either fast or slow, depending on
 * USE_FAST.
 */
#ifndef HAVE_UNISTD_H
#error run configure first
#endif
static const char banner[] = PACKAGE_STRING;
/* sizeof counts the terminator too: "demo 1.0" has 8 characters and gives 9. */
SIZE_KIND banner_size(void) { return sizeof banner; }
#ifdef USE_FAST
int fast(int a) { return fast_path(a); }
#else
int slow(int a) { return slow_path(a); }
#endif
