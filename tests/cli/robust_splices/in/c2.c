int /\
* c */ f1(int a) { return a; }
int g2(void) { return 1; }
