// Reaches up into one program.
#include "vek/type_table.h"
