#pragma once

#include <string>
#include <string_view>

#include "ReceivedRequest.h"

namespace localservice {

// application/x-www-form-urlencoded: "+" is a space, %XX a byte; malformed escapes stay as text.
FormFields decodeForm(std::string_view text);
std::string percentDecode(std::string_view text, bool plusIsSpace);
// Folds runs of "/" into one, so "/app//x.php" and "/app/x.php" are the same endpoint.
std::string foldSlashes(std::string_view path);

}  // namespace localservice
