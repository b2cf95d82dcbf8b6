/* Unexpanded words come before static, and in x even int precedes it. */
__attr_a
__attr_b
static int f(int a) { return 0; }
__attr_c __attr_d static int g(int a) { return 0; }
EXPORT static int h(int a) { return 0; }
FOO_T static_thing(int a) { return 0; }
MY int static x(int a) { return 0; }
