#pragma once
// What the kill test's writer saves as generation N: texts that tell the generation and that
// are long enough for a save to take a while, so kills land in the middle of writing.
#include <string>

#include "base/UserDefaults.h"
#include "model/ItemModel/UserAccount.h"

namespace saveGeneration {

inline std::string filler(long generation) {
  std::string text;
  while (text.size() < 48 * 1024) text += "第" + std::to_string(generation) + "代 ";
  return text;
}

inline void fill(UserAccount& account, long generation) {
  account.setUser_id(std::to_string(generation));
  account.setSession_id("token-" + std::to_string(generation));
  account.setIntro(filler(generation));
}

inline void fill(base::UserDefaults& defaults, long generation) {
  defaults.setString("generation", std::to_string(generation));
  defaults.setString("filler", filler(generation));
}

}  // namespace saveGeneration
