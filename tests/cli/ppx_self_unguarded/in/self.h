/* Each reading declares self_level and then asks for this header twice more. */
int self_level;
#include "self.h"
#include "self.h"
