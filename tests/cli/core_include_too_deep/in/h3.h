/* Third link of the chain; the tags differ from the other headers', so all can meet in one source. */
struct s3 { int x; };
struct t3 { int y; };
#include "h4.h"
