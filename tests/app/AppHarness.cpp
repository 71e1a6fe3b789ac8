/*
 * Builds each test's app world. SetUp starts a new local service and a unique empty home folder.
 * prepare points the platform, user defaults, account singleton, application and request manager
 * at them. launch installs the delegate and keeps the key window, which script() and dump() need.
 * TearDown releases these in roughly the reverse order and removes the home. Tests must call
 * prepare before launch. findNodes and findNode walk a dump's view tree depth-first, visiting each
 * parent before its children.
 */
#include "AppHarness.h"

#include <fmt/format.h>

#include <atomic>
#include <unistd.h>

#include "base/Json.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "base/UserDefaults.h"
#include "common/TNResources.h"
#include "host/Host.h"
#include "host/OpenedAddresses.h"
#include "host/Script.h"
#include "host/StateDump.h"
#include "kit/Analytics.h"
#include "kit/CrashReporter.h"
#include "model/ItemModel/UserAccount.h"
#include "model/requestModel/TNRequestManager.h"
#include "ui/Application.h"

namespace {
// Together with the process id, the counter gives each SetUp its own home folder name. It is
// atomic so that SetUp calls on different threads still get distinct numbers.
std::atomic<int> counter{0};
}

void AppHarness::SetUp() {
  service = std::make_unique<localservice::LocalService>();
  // If the service fails to start, this ASSERT ends SetUp and the test body does not run.
  ASSERT_TRUE(service->start(0));
  home = std::filesystem::temp_directory_path() / fmt::format("taluno-app-test-{}-{}", ::getpid(), counter++);
  // Anything left over under the same name from an earlier run is removed before the folder is
  // recreated empty.
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
}

void AppHarness::TearDown() {
  // The root controller is detached before the window is dropped. The application is reset and
  // pending run-loop work is drained before the reporters, analytics and service are stopped.
  if (window) window->setRootViewController(nullptr);
  window.reset();
  app.reset();
  ui::Application::shared().resetForTesting();
  base::RunLoop::main().runUntilIdle(5);
  kit::CrashReporter::stopForTesting();
  kit::Analytics::resetForTesting();
  service->stop();
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of TearDown.
  std::filesystem::remove_all(home, ignored);
}

void AppHarness::prepare(host::Options::Screen screen) {
  host::Options options;
  options.home = home.string();
  options.headless = true;
  options.screen = screen;
  host::configurePlatform(options, true);
  // These singletons are reset on every prepare, so none of them carries state over from a
  // previous test.
  base::UserDefaults::resetStandardForTesting();
  UserAccount::resetInstanceForTesting();
  ui::Application::shared().resetForTesting();
  host::installOpenURLHandler(false);   // the reset forgets the handler the host installed
  TNResources::install();
  // A non-empty serviceAddress takes precedence. Otherwise requests go to the local service
  // started in SetUp.
  TNRequestManager::setBaseAddress(serviceAddress.empty() ? service->baseUrl() : serviceAddress);
}

void AppHarness::launch(std::shared_ptr<TNAppDelegate> delegate) {
  // A null delegate falls back to a plain TNAppDelegate. Either way, `app` keeps it alive for the
  // whole test.
  app = delegate ? std::move(delegate) : std::make_shared<TNAppDelegate>();
  auto& application = ui::Application::shared();
  application.setDelegate(app);
  ASSERT_TRUE(application.launch());
  window = application.keyWindow();
  ASSERT_TRUE(window);
}

// runUntilIdle returns false if work is still pending after its limit of 20, and the ASSERT then
// fails the test.
void AppHarness::idle() { ASSERT_TRUE(base::RunLoop::main().runUntilIdle(20)); }

void AppHarness::script(const std::string& lines) {
  host::Script parsed = host::parseScript(lines);
  // When parsing fails, only the first parse error is reported.
  ASSERT_TRUE(parsed.ok()) << (parsed.errors.empty() ? "" : parsed.errors.front());
  // The runner uses manual clocking, so waits inside the script advance the run loop's clock
  // instead of sleeping.
  host::ScriptRunner runner(window, 1, host::ScriptRunner::manualClocking());
  ASSERT_TRUE(runner.run(parsed)) << runner.error();
}

base::Value AppHarness::dump() const { return host::dumpState(*window, 1); }

// Builds a JSON answer with status 1, an ad_data list and a news_data list, with every id written
// as a string. For example, feedAnswer(7, 3, 0) gives ids "7", "8" and "9", types "0", "1" and "2"
// (i % 3), view counts "100" to "102", and no ads. Each ad i carries newsid 900 + i.
std::string AppHarness::feedAnswer(int firstId, int count, int ads) {
  base::Value::Array news, adList;
  for (int i = 0; i < count; ++i) {
    base::Value::Dict item;
    item.set("id", fmt::format("{}", firstId + i));
    item.set("style", "1");
    item.set("time", "2014-06-18 09:05");
    item.set("title", fmt::format("新闻标题 {}", firstId + i));
    item.set("img", "");
    item.set("browsetimes", fmt::format("{}", 100 + i));
    item.set("type", fmt::format("{}", i % 3));
    news.push_back(base::Value(std::move(item)));
  }
  for (int i = 0; i < ads; ++i) {
    base::Value::Dict ad;
    ad.set("id", fmt::format("{}", i));
    ad.set("title", fmt::format("广告 {}", i));
    ad.set("img", "");
    ad.set("newsid", fmt::format("{}", 900 + i));
    adList.push_back(base::Value(std::move(ad)));
  }
  base::Value::Dict answer;
  answer.set("status", 1);
  answer.set("ad_data", base::Value(std::move(adList)));
  answer.set("news_data", base::Value(std::move(news)));
  return base::toJson(base::Value(std::move(answer)));
}

std::vector<const base::Value*> findNodes(const base::Value& node, const std::function<bool(const base::Value&)>& test) {
  std::vector<const base::Value*> found;
  // The walk is held in a std::function so the lambda can call itself. The stored pointers point
  // into `node`, so the results are valid only while that dump lives.
  std::function<void(const base::Value&)> walk = [&](const base::Value& n) {
    if (test(n)) found.push_back(&n);
    for (const base::Value& child : n["subviews"].asArray()) walk(child);
  };
  walk(node);
  return found;
}

const base::Value* findNode(const base::Value& node, const std::function<bool(const base::Value&)>& test) {
  auto all = findNodes(node, test);
  // Returns the first match in pre-order, or null when nothing matches.
  return all.empty() ? nullptr : all.front();
}
