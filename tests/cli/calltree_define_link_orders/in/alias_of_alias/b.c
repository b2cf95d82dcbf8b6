/* Followed through the al2 of a.c, al0(1) ends at st0. */
#define al0(x) al2(x)
int main(void){ return al0(1); }
