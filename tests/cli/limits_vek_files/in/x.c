/* ab */
struct big { int a; int b; int c; };
/* Lets C code write Big without the struct keyword; both names mean the same type. */
typedef struct big Big;
struct two { char d; };
