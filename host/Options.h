#pragma once

// The host's command line:
//   taluno [--base-url URL] [--home DIR] [--screen tall|short] [--system-version V]
//          [--idiom phone|pad] [--headless] [--script FILE] [--scale N]

#include <string>

namespace host {

struct Options {
  enum class Screen { Tall, Short };
  enum class Idiom { Phone, Pad };

  std::string baseUrl;        // the service's address; the build setting unless given
  std::string home;           // application home; empty: the platform default
  Screen screen = Screen::Tall;
  std::string systemVersion = "7.0";
  Idiom idiom = Idiom::Phone;
  bool headless = false;
  std::string scriptPath;
  float scale = 2;

  static constexpr float kWidth = 320;
  float height() const { return screen == Screen::Tall ? 568.f : 480.f; }
};

struct OptionsResult {
  Options options;
  bool exit = false;          // --help or a bad command line: print `output`, exit with `exitCode`
  int exitCode = 0;
  std::string output;
};

OptionsResult parseOptions(int argc, const char* const* argv);

}  // namespace host
