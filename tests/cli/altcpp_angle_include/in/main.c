/*
 * Gets wait_s from a header whose own includes have two candidates each.
 */
#include <sys/wait.h>
struct m { struct wait_s w; };
