#pragma once
// Property lists (libplist): XML or binary in, XML out, Value on our side.
// Dates read as seconds since 2001-01-01 (reals), data as byte strings; null
// values have no property-list form and are left out when writing.
#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"

namespace base {

inline constexpr int kMaxPropertyListDepth = 512;

std::optional<Value> parsePropertyList(std::string_view bytes);   // nullopt on any fault
std::optional<Value> readPropertyListFile(const std::string& path);
std::string toXmlPropertyList(const Value& value);
// Atomic: a temporary file in the same folder, written, synced and renamed over `path`.
bool writePropertyListFile(const Value& value, const std::string& path, unsigned mode = 0644);

// Writes `bytes` to `path` atomically with the given mode; false (and a log line) on failure.
// The temporary is "<path>.<pid>-XXXXXX"; each save first removes the temporaries of `path`
// that earlier processes left behind (killed in the middle of a save).
bool writeFileAtomically(const std::string& path, std::string_view bytes, unsigned mode);
// Removes the temporaries of `path` whose writing process has ended (see writeFileAtomically).
void removeStaleTemporaries(const std::string& path);

}  // namespace base
