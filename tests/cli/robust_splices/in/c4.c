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
#def\
ine TWO 2
#if\
def TWO
int twice(void) { return TWO; }
#end\
if
#if 0
#\
if 1
#end\
if
int hidden(void) { return 0; }
#end\
if
int last(void) { return twice(); }
