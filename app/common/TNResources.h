#pragma once
// Where the app's pictures and interface files are: the images/ and interfaces/ folders of
// the resource directory (config::kResourceDir unless given).

#include <string>

class TNResources {
public:
  static void install();
  static void install(const std::string& resourceDir);
};
