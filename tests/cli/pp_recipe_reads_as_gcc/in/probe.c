/*
 * Turns predefined compiler and platform macros into functions and numbers, so what is left after
 * preprocessing shows how each macro was set.
 */
#if __GNUC__ > 4 || (__GNUC__ == 4 && __GNUC_MINOR__ >= 9)
int gnuc_4_9_or_later(void) { return 1; }
#else
int gnuc_before_4_9(void) { return 0; }
#endif
#ifndef linux
int no_linux(void) { return geteuid(); }
#endif
#if defined unix && defined __unix__ && defined __linux__ && defined __x86_64__ && defined __LP64__
/* All five macros must be defined; without any one of them the function disappears. */
int unix_x86_64_lp64(void) { return 2; }
#endif
#if __SIZEOF_LONG__ == 8 && __SIZEOF_POINTER__ == 8 && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
int sizes_of_lp64(void) { return 3; }
#endif
/* GCC predefines plain linux and unix in its GNU modes, but not in strict ISO modes. */
long v[] = { __GNUC__, __GNUC_MINOR__, __GNUC_PATCHLEVEL__, __SIZEOF_INT__, __SIZEOF_LONG__, __SIZEOF_POINTER__, __SIZEOF_LONG_DOUBLE__, __BYTE_ORDER__, linux, unix, __x86_64__, __LP64__ };
