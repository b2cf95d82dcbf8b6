/* code_breakpoint extends breakpoint, so each object carries number as well as hits. */
struct breakpoint { int number; };
struct code_breakpoint : public breakpoint { int hits; };
