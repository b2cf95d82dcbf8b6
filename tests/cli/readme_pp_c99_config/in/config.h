/* config.h.  Generated from config.h.in by configure.  */
#define PACKAGE_STRING "demo 1.0"
/* Define to 1 if you have the <unistd.h> header file. */
#define HAVE_UNISTD_H 1
#define	SIZE_KIND	unsigned long
#define USE_FAST
#define MAX(a, b) ((a) > (b) ? (a) : (b))
/* #undef HAVE_SLOW */
