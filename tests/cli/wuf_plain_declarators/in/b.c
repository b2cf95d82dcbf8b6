/* The two syscall bodies pass pid on and return the result; twice calls second. */
int twice(void) { second(); }
SYSCALL_DEFINE1(getpgid, pid_t, pid) { return do_getpgid(pid); }
SYSCALL_DEFINE1(getsid, pid_t, pid) { return do_getsid(pid); }
