// Adds pass_count to code_breakpoint, whose definition in base.h must come first since a base
// class has to be complete.
struct tracepoint : public code_breakpoint { int pass_count; };
