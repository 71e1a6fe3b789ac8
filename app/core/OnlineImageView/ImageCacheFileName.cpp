/*
 * Turns a cache key into a file name by hex-encoding its SHA-256 digest.
 */
#include "core/OnlineImageView/ImageCacheFileName.h"

#include "core/OnlineImageView/Sha256.h"

std::string imageCacheFileName(std::string_view key) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name;
  name.reserve(64);
  for (uint8_t byte : sha256(key)) {
    // High nibble first: byte 0x3f gives '3' then 'f', so 32 bytes give 64 characters.
    name.push_back(kHex[byte >> 4]);
    name.push_back(kHex[byte & 0x0f]);
  }
  return name;
}
