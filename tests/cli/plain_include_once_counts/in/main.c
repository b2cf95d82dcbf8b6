/*
 * main returns 2, 1 from each call; the guards make the repeated includes empty.
 */
#include "a.h"
#include "b.h"
#include "a.h"
struct m { struct a x; struct b y; };
int main(void) { return fa() + fb(); }
