/* The angle-bracket include in sys/wait.h means this one, not sys/signal.h. */
struct sig_std { int s; };
