// g takes a breakpoint pointer, so the address of either derived type also fits.
struct breakpoint { int number; };
struct code_breakpoint : public breakpoint { int hits; };
struct watchpoint : public breakpoint { int exp_valid_block; };
void g(int, struct breakpoint *);
