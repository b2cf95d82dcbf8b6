/*
 * Names a device and fifo as includes, both ahead of h.
 */
#include "/dev/zero"
#include "fifo"
int h(void) { return 0; }
