// VEK's sort orders of the entity array (declared with the shared view in report/entity.h) and
// the case-folding compare they are built on.
#pragma once
#include <string_view>

#include "report/entity.h"

// Byte-wise compare after folding A-Z to a-z, unsigned bytes, a prefix first.
int cmp_text_fold(std::string_view a, std::string_view b);
