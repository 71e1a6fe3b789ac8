#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Deterministic Chinese demo text: the same seed always gives the same words.
namespace localservice::text {

uint64_t mix(uint64_t x);                      // splitmix64 step
size_t codePoints(std::string_view utf8);

// A headline of about one, two or three lines of a 290-point-wide row (17-point text).
std::string headline(uint64_t seed, int lines);
std::vector<std::string> paragraphs(uint64_t seed);
std::string commentText(uint64_t seed);
std::string personName(uint64_t seed);

// "2014-06-18 09:05" for minutes since 2014-01-01 00:00.
std::string timeText(int64_t minutesSince2014);

}  // namespace localservice::text
