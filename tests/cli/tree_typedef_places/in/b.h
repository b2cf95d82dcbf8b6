/* the typedefs of a.h */
typedef unsigned int ht_key_t;
typedef int (*cmp_fn)(const void *, const void *);
