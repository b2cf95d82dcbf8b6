// VEK's sort orders of the entity array (declared with the shared view in report/entity.h) and
// the case-folding compare they are built on.
#pragma once
#include <string_view>

#include "report/entity.h"
