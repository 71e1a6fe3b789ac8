// A unique, empty application home for one test. While it lives, the platform's home points at
// it, the user defaults and the account start empty and the main run loop runs on a manual
// clock; destroying it forgets the defaults and the account again and removes the folder.
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

class FreshAppHome {
public:
  explicit FreshAppHome(std::string_view group);
  ~FreshAppHome();
  FreshAppHome(const FreshAppHome&) = delete;
  FreshAppHome& operator=(const FreshAppHome&) = delete;

  const std::string& path() const { return path_; }

private:
  std::string path_;
};

}  // namespace testsupport
