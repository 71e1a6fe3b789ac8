#include "base/MemoryPolicy.h"

#include <climits>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace base {

void keepLargeBlocksMapped(size_t threshold) {
#if defined(__GLIBC__)
  // Setting the threshold also turns glibc's sliding threshold off.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(threshold < INT_MAX ? threshold : INT_MAX));
#else
  (void)threshold;
#endif
}

}  // namespace base
