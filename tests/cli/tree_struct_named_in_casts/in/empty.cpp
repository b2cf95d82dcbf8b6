// f casts its untyped pointer to code_breakpoint and returns g's result.
struct breakpoint { int number; };
struct code_breakpoint : public breakpoint {};
int f (void *p) { return g ((struct code_breakpoint *) p); }
