#include "h0.h"
