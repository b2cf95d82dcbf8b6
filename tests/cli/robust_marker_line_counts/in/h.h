#line 100 "gen.y"
int j(void);
