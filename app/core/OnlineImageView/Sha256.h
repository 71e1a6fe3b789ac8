#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// SHA-256 (FIPS 180-4) of a byte string. Small and self-contained so the app target needs no
// crypto library for naming cache files.
std::array<uint8_t, 32> sha256(std::string_view bytes);
