// How much freed memory the process keeps for itself. Left to its defaults, the allocator raises its thresholds for
// good after each large block that is freed: blocks up to that size then come from its arenas, and up to twice that
// much freed memory stays resident at the end of each arena. The map's build and the renderer's threads free blocks of
// many megabytes, and what they freed stayed with the game for as long as it ran.
#pragma once

#include <chrono>
#include <cstddef>

namespace Tavrin {

// Whether the allocator is the system's: a sanitizer's keeps memory its own way, and takes none of its calls.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool SystemAllocator = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
inline constexpr bool SystemAllocator = false;
#else
inline constexpr bool SystemAllocator = true;
#endif
#else
inline constexpr bool SystemAllocator = true;
#endif

// Blocks from this size up are mapped on their own, and given back as soon as they are freed.
inline constexpr std::size_t OwnMappingFrom = 1024 * 1024;
// Freed memory at the end of an arena beyond this much is given back.
inline constexpr std::size_t KeptFreeAtMost = 4 * 1024 * 1024;

// Fixes both thresholds, before the threads that allocate most are started. Does nothing where the allocator is not
// the system's, as under a sanitizer.
void LimitRetainedFreeMemory();

// The thresholds give back only what lies free at the end of an arena; the pages that a closed screen freed between
// blocks still in use stay resident. How long after the last call the pages are given back, so that a burst of calls,
// as a screen that closes as another opens, walks the arenas once.
inline constexpr std::chrono::milliseconds ReturnFreedPagesAfter{250};

// Gives the whole pages that lie free anywhere in the allocator's arenas back to the system, on a thread of its own
// once no call came for a while; it returns at once. Does nothing where the allocator is not the system's.
void ReturnFreedPagesSoon();

// The same at once, on the calling thread; whether any memory was given back.
bool ReturnFreedPages();

}  // namespace Tavrin
