# 6 ""
#include "h.h"
int main(void) { return hf(); }
