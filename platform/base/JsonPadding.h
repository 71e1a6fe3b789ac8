#pragma once
// The JSON reader (simdjson) reads up to kJsonPadding bytes past the end of its input. Text
// whose allocation has that much room after its bytes is read in place; other text is copied
// into a padded buffer first. Producers of answers (the network engine's bodies) leave the room.
#include <cstddef>
#include <string>

namespace base {

inline constexpr size_t kJsonPadding = 64;   // simdjson's SIMDJSON_PADDING (checked where it is read)

// Gives `text` room for the padding after its bytes, without changing them.
inline void reserveJsonPadding(std::string& text) {
  if (text.capacity() - text.size() < kJsonPadding) text.reserve(text.size() + kJsonPadding);
}

}  // namespace base
