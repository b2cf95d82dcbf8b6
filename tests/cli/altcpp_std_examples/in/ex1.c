/* Object-like and function-like macros, as in the C standard's first examples. */
#define TABSIZE 100
int table[TABSIZE];
#define max(a, b) ((a) > (b) ? (a) : (b))
int m = max(1, max(2, 3));
