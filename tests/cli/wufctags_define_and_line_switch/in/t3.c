/* t3 line 1 */
#line 20 "u.y"
int p1(void) { return 1; }
#line 5 "t3.c"
int q(void) { return 0; }
#line 40 "u.y"
int p2(void) { return 2; }
#line 7 "gone.y"
int p3(void) { return 3; }
