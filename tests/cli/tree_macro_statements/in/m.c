/* Macros supply some of the members, so the full layout of these structures is known after
   expansion; heads is an array beside the pointer first. */
struct conn {
    int fd;
    TAILQ_ENTRY(conn)
        link;
    LIST_HEAD(, conn)
        heads[2], *first;
    DEF(a, b)
    counter_t hits;
    int after;
};
struct s { FIELDS };
struct t { int a; FIELDS };
struct u { FIELDS; };
struct v { FIELDS; int b; };
