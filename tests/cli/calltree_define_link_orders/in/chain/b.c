/* Under the define, the function written as al3 is really named printf. */
#define al3 printf
int al3(int q){ return put(q); }
