/* The quoted include in sys/wait.h finds this one first, beside it. */
struct near_beside { int n; };
