// The test seam of the browse-information library (src/platform/browse.h): a provider in place of
// the built-in one. Only browse.cpp and the tests include this.
#pragma once
#include "platform/browse.h"

// Installs a provider (null: the built-in one, which opens nothing).
void bsc_set_provider(BrowseProvider* provider);
