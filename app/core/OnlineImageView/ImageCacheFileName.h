#pragma once

#include <string>
#include <string_view>

// The file name of a cache key inside the cache folder: the lowercase hex SHA-256 of the key's
// bytes. Distinct keys get distinct names (barring a hash collision), every name is 64 plain
// characters valid on any file system, and the same key gets the same name in every launch.
std::string imageCacheFileName(std::string_view key);
