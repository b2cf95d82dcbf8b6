#include "templates.h"
#include "spec.h"
