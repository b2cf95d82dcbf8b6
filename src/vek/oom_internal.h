// The test seam of the object-oriented metrics (src/vek/oom.h): the method test of a member
// name. Only oom.cpp and the tests include this.
#pragma once
#include "vek/oom.h"

// A member is a method when its name ends at the first "()", "() const" or "()=0".
bool is_method_member(std::string_view name);
