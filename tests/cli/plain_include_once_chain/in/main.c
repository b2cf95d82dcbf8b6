/*
 * Exits with 0: f1 calls down through the sixteen headers to f16, which returns 0.
 */
#include "h1.h"
int main(void) { return f1(); }
