// number_of needs b to be the address of a breakpoint, because a cast from void checks nothing.
struct breakpoint { int number; };
struct code_breakpoint : public breakpoint { int hits; };
struct watchpoint : public breakpoint { int exp_valid_block; };
int number_of (void *b)
{
  return ((struct breakpoint *) b)->number;
}
