/*
 * The angle brackets leave it to the search path which lim.h is read first.
 */
#include <lim.h>
int m;
