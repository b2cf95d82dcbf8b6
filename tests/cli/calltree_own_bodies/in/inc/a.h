/* BPF_CALL_0 forwards to BPF_CALL_x, which drops the count and produces the head of a static
   function. */
#define BPF_CALL_x(x, name, ...) static unsigned long name(int a)
#define BPF_CALL_0(name, ...) BPF_CALL_x(0, name, __VA_ARGS__)
