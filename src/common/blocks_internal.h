// The test seams of the big blocks (src/common/blocks.h): the counters, the huge-page setting
// and the call that offers a run for huge pages. Only blocks.cpp and the tests include this.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/blocks.h"

// Bytes handed out and not yet freed, and bytes mapped from the kernel now (for the tests).
std::size_t block_live_bytes();
std::size_t block_mapped_bytes();

// How the system's transparent huge pages are set ("always [madvise] never" and so on): only
// where it says "[madvise]" are the runs offered with madvise; with "always" the kernel uses huge
// pages anyway, with "never" it uses none. Read once; the tests may override it.
enum class HugePageMode : std::uint8_t { unknown, always, madvise, never };
HugePageMode block_huge_page_mode();
HugePageMode block_parse_huge_page_mode(const char* setting);
void block_set_huge_page_mode(HugePageMode mode);
// The number of runs offered with madvise (runs of at least a chunk), and of those the kernel
// refused (for the tests).
std::size_t block_advised_runs();
std::size_t block_refused_runs();
// The call that offers a run for huge pages (madvise with MADV_HUGEPAGE; not 0 when refused).
// The tests put one in its place that refuses; returns the one it replaces.
using BlockAdvise = int (*)(void* start, std::size_t bytes);
BlockAdvise block_set_advise(BlockAdvise advise);
