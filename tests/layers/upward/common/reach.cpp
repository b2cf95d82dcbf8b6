// Reaches up into the scanner.
#include "common/state.h"
#include "input/scan.h"
