/* Reporting macros that all end in __report. Without VERBOSE, report and report_err call trace
   first and evaluate c twice, while note goes straight to __report. */
void __report(int code, int err);
#ifdef VERBOSE
#define report(c) __report(c, 0)
#define report_err(c, e) __report(c, e)
#else
/* The do and while (0) join two calls into one statement, so the macro works in an if without
   braces. */
#define report(c) do { trace(c); __report(c, 0); } while (0)
#define report_err(c, e) do { trace(c); __report(c, e); } while (0)
#endif
void run(void) { report(1); report_err(2, 3); }
#define note(c) __report(c, 1)
void idle(void) { note(4); }
