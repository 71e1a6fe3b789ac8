/*
 * Builds Options from argv with CLI11, starting from the build's base address and the struct's
 * defaults. Help and parse errors are caught rather than passed on: they set exit, store CLI11's
 * exit code, and join its stdout and stderr text.
 */
#include "Options.h"

#include <map>
#include <sstream>

#include <CLI/CLI.hpp>

#include "BuildConfig.h"

namespace host {

OptionsResult parseOptions(int argc, const char* const* argv) {
  OptionsResult result;
  Options& o = result.options;
  o.baseUrl = config::kBaseUrl;

  CLI::App app{"taluno: the news reader on a phone-sized screen (window, or headless with a script)", "taluno"};
  // Names map to enum values ignoring case. CheckedTransformer rejects any other name as a parse
  // error.
  std::map<std::string, Options::Screen> screens{{"tall", Options::Screen::Tall}, {"short", Options::Screen::Short}};
  std::map<std::string, Options::Idiom> idioms{{"phone", Options::Idiom::Phone}, {"pad", Options::Idiom::Pad}};
  app.add_option("--base-url", o.baseUrl, "The service's base address (ends with app/)")->capture_default_str();
  app.add_option("--home", o.home, "Application home folder (default $XDG_DATA_HOME/taluno)");
  app.add_option("--screen", o.screen, "Screen height: tall (568) or short (480)")
      ->transform(CLI::CheckedTransformer(screens, CLI::ignore_case));
  app.add_option("--system-version", o.systemVersion, "System version the app reads")->capture_default_str();
  app.add_option("--idiom", o.idiom, "Device idiom: phone or pad")
      ->transform(CLI::CheckedTransformer(idioms, CLI::ignore_case));
  app.add_flag("--headless", o.headless, "No window: manual clock, driven by the script");
  app.add_option("--script", o.scriptPath, "Automation script to run")->check(CLI::ExistingFile);
  // A --scale outside 1 to 4 is a parse error.
  app.add_option("--scale", o.scale, "Pixels per point")->check(CLI::Range(1.0f, 4.0f))->capture_default_str();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    std::ostringstream out, err;
    result.exit = true;
    // app.exit writes into these two streams instead of the console, so run() decides where to
    // print.
    result.exitCode = app.exit(e, out, err);
    result.output = out.str() + err.str();
  }
  return result;
}

}  // namespace host
