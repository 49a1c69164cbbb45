#include "base/process_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Tavrin {

void LimitRetainedFreeMemory() {
#if defined(__GLIBC__)
  // Setting either one stops the allocator from moving both.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(OwnMappingFrom));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(KeptFreeAtMost));
#endif
}

}  // namespace Tavrin
