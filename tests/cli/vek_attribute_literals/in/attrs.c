/* Parentheses inside the attribute strings are text and do not close the attribute. */
struct s { __attribute__((deprecated(")"))) int a; long b; };
typedef int __attribute__((
#ifdef X
  cold,
#endif
  aligned(8))) T;
struct t { __declspec(deprecated("(")) short c; };
