#include "o.h"
#include "o.h"
int m;
