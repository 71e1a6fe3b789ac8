#pragma once
// How the process's allocator treats large blocks (decoded pictures, drawing surfaces).
#include <cstddef>

namespace base {

inline constexpr size_t kLargeBlockBytes = 256 * 1024;

// Blocks of at least `threshold` bytes each get a mapping of their own, handed back to the
// system as soon as they are freed. By default glibc raises this threshold after the first such
// block is freed and from then on serves large blocks from the arena of the thread that asks.
// A picture decoded on one worker and evicted after other workers decoded its successors then
// leaves a hole in that worker's arena, which keeps it resident: the process's resident size
// drifts up to about twice the pictures actually held. Call once, early; it holds for every
// thread. Elsewhere than glibc it does nothing.
void keepLargeBlocksMapped(size_t threshold = kLargeBlockBytes);

}  // namespace base
