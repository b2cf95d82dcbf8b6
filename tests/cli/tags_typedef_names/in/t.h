/* Typedefs of plain types and of functions: each name is a tag where it is written. */
typedef unsigned int rel_time_t;
typedef long cell;
typedef int (*cmp_fn)(const void *,
                      const void *);
typedef int handler_fn(int);
typedef cell cells[4];
typedef int split_fn(int a,
                     int b);
typedef void (*(*signal_fn)(int,
                            void (*)(int)))(int);
struct uses { rel_time_t t; cell c; cmp_fn f; };
typedef struct uses *make_fn(int a,
                             int b);
