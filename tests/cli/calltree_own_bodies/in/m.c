/*
 * Defines mime_size on top of compute; HAVE_MIME must be set so that m.h declares a function, not
 * a macro.
 */
#include "m.h"

long mime_size(void *p) { return compute(p); }
