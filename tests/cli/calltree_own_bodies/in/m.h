/*
 * Offers mime_size as a function under HAVE_MIME, otherwise as a macro giving -1 without
 * evaluating its argument.
 */
#ifdef HAVE_MIME
long mime_size(void *p);
#else
#define mime_size(x) (long) -1
#endif
