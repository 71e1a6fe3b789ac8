#pragma once

#include <cstdint>
#include <span>
#include <string>

// Writes picture files so that a concurrent reader never sees half a file: the bytes go to a
// hidden temporary file in the destination's folder, which then takes the final name in one step.
namespace picturefile {

enum class Mode {
  Replace,        // an existing file is replaced atomically
  KeepExisting,   // an existing file wins: the new bytes are dropped (no check-then-write race)
};

// True when the bytes now sit at `path` (for KeepExisting: false when a file was already there).
// Errors leave no temporary file behind and are reported only through the result.
bool write(const std::string& path, std::span<const uint8_t> bytes, Mode mode);

}  // namespace picturefile
