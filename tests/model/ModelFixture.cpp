/*
 * Implements the model-test fixture. One local service is started per suite and shared through a
 * static pointer. Each test gets a fresh home, a log sink that collects lines under a mutex, and a
 * window-owning delegate installed as the application's. The service is also emptied for each
 * test.
 */
#include "ModelFixture.h"

#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "base/Clock.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "base/UserDefaults.h"
#include "kit/ProgressHud.h"
#include "model/ItemModel/UserAccount.h"
#include "model/requestModel/TNRequestManager.h"
#include "ui/Application.h"

namespace {

// The sink and logLines both take this mutex, and logLines hands back a copy taken under it, so
// callers never read the vector while it grows.
std::mutex gLogMutex;
std::vector<std::string> gLogLines;

}  // namespace

std::unique_ptr<localservice::LocalService> ModelFixture::service_;

void ModelFixture::SetUpTestSuite() {
  service_ = std::make_unique<localservice::LocalService>();
  ASSERT_TRUE(service_->start());
}

void ModelFixture::TearDownTestSuite() { service_.reset(); }

void ModelFixture::SetUp() {
  home_.emplace("model");
  {
    std::lock_guard lock(gLogMutex);
    gLogLines.clear();
  }
  base::setStderrLogging(false);  // the sink keeps the lines for the checks
  base::setLogSink([](std::string_view line) {
    std::lock_guard lock(gLogMutex);
    gLogLines.emplace_back(line);
  });

  window_ = std::make_shared<ui::Window>(gfx::Rect(0, 0, 320, 568));
  delegate_ = std::make_shared<TNAppDelegate>();
  delegate_->setWindow(window_);
  ui::Application::shared().setDelegate(delegate_);
  ASSERT_EQ(TNAppDelegate::shareApplication(), delegate_);

  // Scripts and the request log live in the suite-wide service, so they must be emptied here or
  // one test's leftovers would answer the next; the base address is set again for each test.
  service_->clearScripts();
  service_->clearRequests();
  TNRequestManager::setBaseAddress(service_->baseUrl());
}

void ModelFixture::TearDown() {
  // Pending main-loop work runs before the sink is removed and the home is reset, so tasks a test
  // left behind still log into the collected lines and still find their home.
  base::RunLoop::main().runUntilIdle();
  base::setLogSink({});
  base::setStderrLogging(true);
  ui::Application::shared().resetForTesting();
  home_.reset();
}

size_t ModelFixture::hudCount() const { return kit::ProgressHud::allHUDsForView(window_).size(); }

std::vector<std::string> ModelFixture::logLines() const {
  std::lock_guard lock(gLogMutex);
  return gLogLines;
}

void ModelFixture::waitFor(const std::function<bool()>& done, double seconds) {
  ASSERT_TRUE(base::RunLoop::main().runUntil(done, seconds)) << "timed out waiting on the main loop";
}
