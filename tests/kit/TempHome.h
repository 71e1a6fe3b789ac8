#pragma once

// A fresh application home under /tmp for one test; removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/Paths.h"

namespace kit::testing {

class TempHome {
public:
  TempHome() {
    char pattern[] = "/tmp/taluno-kit-XXXXXX";
    path_ = ::mkdtemp(pattern);
    base::paths::setHome(path_);
  }
  ~TempHome() {
    if (std::getenv("TALUNO_KEEP_TEST_HOME")) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

private:
  std::string path_;
};

}  // namespace kit::testing
