// How much freed memory the process keeps for itself. Left to its defaults, the allocator raises its thresholds for
// good after each large block that is freed: blocks up to that size then come from its arenas, and up to twice that
// much freed memory stays resident at the end of each arena. The map's build and the renderer's threads free blocks of
// many megabytes, and what they freed stayed with the game for as long as it ran.
#pragma once

#include <cstddef>

namespace Tavrin {

// Blocks from this size up are mapped on their own, and given back as soon as they are freed.
inline constexpr std::size_t OwnMappingFrom = 1024 * 1024;
// Freed memory at the end of an arena beyond this much is given back.
inline constexpr std::size_t KeptFreeAtMost = 4 * 1024 * 1024;

// Fixes both thresholds, before the threads that allocate most are started. Does nothing where the allocator is not
// the system's, as under a sanitizer.
void LimitRetainedFreeMemory();

}  // namespace Tavrin
