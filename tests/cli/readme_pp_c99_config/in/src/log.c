/* LOG passes its whole argument list, format included, on to log_line. */
#define LOG(...) log_line(__VA_ARGS__)
int report(int a) { LOG("%d", a); return a; }
