int a; /\
/ a line comment \
int lost(void);
#\
define LIM\
IT 1\
0
int coun\
t(int n) { return n < LIMIT ? n : 1\
2; }
int after(void) { return count(3); }
