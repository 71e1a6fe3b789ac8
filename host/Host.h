#pragma once

// The executable's body. main() hands over the application delegate to run:
//
//   int main(int argc, char** argv) {
//     return host::run(argc, argv, [](const host::Options& o) { return std::make_shared<TNAppDelegate>(); });
//   }
//
// run() parses the command line, sets the application home, the screen (tall/short, scale 2 on
// the device), the device's system version and idiom, and the picture folder; then it launches
// the delegate (which makes and shows the key window) and either shows the window (SDL2, real
// clock; --script runs on the real clock) or, with --headless or without a display, runs the
// script on the manual clock. Exit status: 0, or 1 when the script or the launch failed, or 2
// for a bad command line.

#include <functional>
#include <memory>

#include "host/Options.h"

namespace ui {
class ApplicationDelegate;
}

namespace host {

using DelegateFactory = std::function<std::shared_ptr<ui::ApplicationDelegate>(const Options&)>;

int run(int argc, const char* const* argv, const DelegateFactory& makeDelegate);

// The pieces of run(), for tests: configure the platform, then launch and run.
void configurePlatform(const Options& options, bool manualClock);
int runApplication(const Options& options, const DelegateFactory& makeDelegate);

}  // namespace host
