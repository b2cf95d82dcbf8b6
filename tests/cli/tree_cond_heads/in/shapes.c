/* The first branch opens, the second is empty. */
#if defined(WIDE)
struct wide {
    long w;
#else
#endif
    int n;
};

/* A lone #if opens what only an #else branch closes. */
struct loop {
#ifndef SHORT
    struct inner {
#endif
        int i;
#ifdef SHORT
        int s;
#else
    } in;
#endif
    int after;
};

/* An #elif chain: the branch that opens ends the reading of the chain. */
#if A
struct plain { int p; };
#elif B
struct chain {
    int b;
#elif C
struct other {
    int c;
#else
struct last {
#endif
    int tail;
};

/* Nested: the inner alternatives are passed over with the outer one. */
#ifdef OUTER
struct outer {
#  ifdef INNER
    struct deep {
#  else
    struct flat {
#  endif
        int d;
    } x;
#else
struct second {
#endif
    int o;
};
