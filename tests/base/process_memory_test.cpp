#include "base/process_memory.h"

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Tavrin {
namespace {

// Only the system's allocator on Linux is tuned; a sanitizer's keeps memory its own way, so the sanitizer builds
// leave the test out, and the release builds run it.
#if defined(__SANITIZE_ADDRESS__)
#define LUMEX_SYSTEM_ALLOCATOR 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMEX_SYSTEM_ALLOCATOR 0
#endif
#endif
#if !defined(LUMEX_SYSTEM_ALLOCATOR)
#define LUMEX_SYSTEM_ALLOCATOR 1
#endif

#if defined(__GLIBC__) && LUMEX_SYSTEM_ALLOCATOR
// Through a pointer that the compiler cannot see through, so that the blocks are really asked for.
void* (*volatile allocate)(std::size_t) = std::malloc;
void (*volatile release)(void*) = std::free;

// A block of a few megabytes, asked for after a larger one was freed, as the map's meshes are, is still mapped on its
// own, and so given back as soon as it is freed: by default the first free had raised the threshold to its own size.
TEST(ProcessMemory, ABlockOfMegabytesIsMappedOnItsOwnAfterALargerOneWasFreed) {
  LimitRetainedFreeMemory();
  void* large = allocate(24 * 1024 * 1024);
  std::memset(large, 1, 1024);
  release(large);
  const std::size_t mappedBefore = mallinfo2().hblks;
  void* block = allocate(2 * OwnMappingFrom);
  std::memset(block, 1, 1024);
  EXPECT_EQ(mallinfo2().hblks, mappedBefore + 1);
  release(block);
  EXPECT_EQ(mallinfo2().hblks, mappedBefore);
}
#endif

}  // namespace
}  // namespace Tavrin
