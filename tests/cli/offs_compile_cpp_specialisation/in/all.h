#include "templates.h"
#include "specialised.h"
