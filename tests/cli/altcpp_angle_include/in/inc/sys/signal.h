/* Lies beside sys/wait.h, yet <signal.h> there must not pick it. */
struct sig_beside { int b; };
