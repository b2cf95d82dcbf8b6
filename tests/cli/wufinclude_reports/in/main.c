/*
 * main returns the result of once; thrice.h is read three times around it.
 */
#include "once.h"
#include "thrice.h"
int main(void) { return once(); }
#include "thrice.h"
#include "thrice.h"
