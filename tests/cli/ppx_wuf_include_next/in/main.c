/*
 * main returns the result of f, which a.h has to provide.
 */
#include "a.h"
int main() { return f(); }
