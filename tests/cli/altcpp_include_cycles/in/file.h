/*
 * __FILE__ expands to this header's own name, so it includes itself.
 */
#include __FILE__
int f;
