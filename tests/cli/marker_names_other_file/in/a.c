#line 1 "other.l"
int c(void){ return d(); }
struct s { int a; };
