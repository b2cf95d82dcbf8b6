// The test seam of the output channels (src/common/messages.h): whether the log of -L is held in
// memory. Only messages.cpp and the tests include this.
#pragma once
#include "common/messages.h"

bool log_is_held();
