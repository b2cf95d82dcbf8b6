/* The unsigned field f has two bits and so holds 0 to 3; a is three rows of two ints. */
struct s { unsigned f:2; int a[3][2]; char *p; };
union u { int i; char c; };
