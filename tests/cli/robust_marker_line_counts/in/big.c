int a;
#line 1000000
int b;
