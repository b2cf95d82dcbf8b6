// The test seams of the allocation registry (src/input/gnucpp/xmem.h): the entry of a block and
// the number of blocks registered. Only xmem.cpp and the tests include this.
#pragma once
#include "input/gnucpp/xmem.h"

// The registry's entry of a live block, null when the block is not registered.
XmemEntry* xmem_find(const void* block);
// Number of registered blocks (for checks after a run).
std::size_t xmem_live_count();
