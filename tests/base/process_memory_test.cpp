#include "base/process_memory.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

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

// Pages of the process that are resident.
std::size_t ResidentPages() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0;
  std::size_t resident = 0;
  statm >> size >> resident;
  return resident;
}

// Blocks freed below one still in use stay resident, as the end of the arena is not free; they are given back.
TEST(ProcessMemory, FreedPagesBelowABlockInUseAreGivenBack) {
  LimitRetainedFreeMemory();
  constexpr std::size_t BlockSize = 64 * 1024;
  constexpr std::size_t Blocks = 512;
  std::vector<void*> blocks;
  for (std::size_t index = 0; index < Blocks; ++index) {
    blocks.push_back(allocate(BlockSize));
    std::memset(blocks.back(), 1, BlockSize);
  }
  void* fence = allocate(BlockSize);
  std::memset(fence, 1, BlockSize);
  for (void* block : blocks) {
    release(block);
  }
  const std::size_t kept = ResidentPages();
  EXPECT_TRUE(ReturnFreedPages());
  const std::size_t pages = BlockSize * Blocks / static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  EXPECT_LT(ResidentPages() + pages / 2, kept);
  release(fence);
}
#endif

}  // namespace
}  // namespace Tavrin
