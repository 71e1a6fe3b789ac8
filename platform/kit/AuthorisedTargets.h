#pragma once

// The share targets the user has authorised in this application home, kept in the property
// list Library/Caches/ShareKit/authorised.plist: a dictionary from the target's number as
// text ("22") to true. A missing or unreadable file means none is authorised.

#include "kit/ShareContent.h"

namespace kit {

class AuthorisedTargets {
public:
  static bool isAuthorised(ShareType type);
  // Records `type` (written atomically); false, logged, when the file cannot be written.
  static bool authorise(ShareType type);
  static std::string path();
};

}  // namespace kit
