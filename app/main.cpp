// The process entry of the app: hands control to the platform's application loop with
// TNAppDelegate as the application delegate. Built into the `taluno` executable (the host's
// main() passes control here unless the toolkit gallery was asked for).

#include <memory>
#include <string>

#include "common/TNResources.h"
#include "common/TNScrollViewController.h"
#include "host/Host.h"
#include "host/ScreenRegistry.h"
#include "model/requestModel/TNRequestManager.h"
#include "root/TNAppDelegate.h"
#include "root/TNDetailViewController.h"

namespace {

// Where the app finds its pictures and interface files, which service it talks to, and the
// screens that the script's `show CLASS` can open (no path through the app leads to them).
void prepareApplication(const host::Options& options) {
  TNResources::install();
  if (!options.baseUrl.empty()) TNRequestManager::setBaseAddress(options.baseUrl);
  auto& screens = host::ScreenRegistry::shared();
  screens.add("TNScrollViewController", [] { return std::make_shared<TNScrollViewController>(); });
  screens.add("TNDetailViewController", [] { return std::make_shared<TNDetailViewController>(); });
}

}  // namespace

int TNApplicationMain(int argc, const char* const* argv) {
  return host::run(argc, argv, [](const host::Options& options) {
    prepareApplication(options);
    return std::make_shared<TNAppDelegate>();
  });
}
