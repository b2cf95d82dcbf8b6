#line 5 "x.y"
#include "h.h"
int main(void) { return hf(); }
