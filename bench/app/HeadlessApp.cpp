/*
 * Starts the app with no screen against the given service and home, runs its main loop until idle,
 * and returns the delegate only once the feed table has rows. readArgs reads the shared command
 * line and percentile summarises timings. Platform, resources and service address are all set
 * before the application launches.
 */
#include "HeadlessApp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/RunLoop.h"
#include "common/TNResources.h"
#include "host/Host.h"
#include "model/requestModel/TNRequestManager.h"
#include "root/TNAppDelegate.h"
#include "root/TNMainViewController.h"
#include "ui/Application.h"
#include "ui/TableView.h"

namespace benchapp {

std::shared_ptr<TNAppDelegate> launchHeadless(const std::string& baseUrl, const std::string& home) {
  host::Options options;
  options.home = home;
  options.headless = true;
  host::configurePlatform(options, true);
  TNResources::install();
  TNRequestManager::setBaseAddress(baseUrl);

  auto app = std::make_shared<TNAppDelegate>();
  auto& application = ui::Application::shared();
  application.setDelegate(app);
  if (!application.launch() || !application.keyWindow()) {
    std::fprintf(stderr, "the app did not launch\n");
    return nullptr;
  }
  // Lets pending work such as the first feed page run before the rows are counted; an empty table
  // fails the launch.
  base::RunLoop::main().runUntilIdle(30);
  auto feed = app->mainViewController();
  if (!feed || !feed->tableView() || feed->tableView()->numberOfRowsInSection(0) == 0) {
    std::fprintf(stderr, "the feed stayed empty\n");
    return nullptr;
  }
  return app;
}

bool readArgs(int argc, char** argv, std::string& baseUrl, std::string& home, float* speed, int* runs) {
  for (int i = 1; i < argc; i += 2) {
    // A name given last has no value, so the whole command line is rejected.
    if (i + 1 >= argc) return false;
    if (!std::strcmp(argv[i], "--base-url")) baseUrl = argv[i + 1];
    else if (!std::strcmp(argv[i], "--home")) home = argv[i + 1];
    else if (speed && !std::strcmp(argv[i], "--speed")) *speed = std::stof(argv[i + 1]);
    else if (runs && !std::strcmp(argv[i], "--runs")) *runs = std::stoi(argv[i + 1]);
    else return false;
  }
  return !baseUrl.empty() && !home.empty();
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Rounds to the nearest index: five figures at p 0.5 give 0.5*4+0.5 = 2.5, index 2, the middle
  // one.
  const auto i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

}  // namespace benchapp
