/*
 * The guard empties the second h.h; t returns o's result.
 */
#include "h.h"
#include "h.h"
int t(void) { return o(); }
