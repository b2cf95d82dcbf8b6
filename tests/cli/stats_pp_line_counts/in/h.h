/*
 * Guarded, so o.h and the prototype of g come in once per source.
 */
#ifndef H_H
#define H_H
#include "o.h"
int g(void);
#endif
