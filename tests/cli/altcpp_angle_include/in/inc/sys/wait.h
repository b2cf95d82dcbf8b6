/* as in the C library: <signal.h> is the library's own, not sys/signal.h beside this file */
#include <signal.h>
#include "near.h"
struct wait_s { int w; };
