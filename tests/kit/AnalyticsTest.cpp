/*
 * Checks the analytics recorder against files under a temporary home. Events become JSON lines in
 * a pending file, and reported batches appear as files in the reported folder. With policy 1,
 * starting reports what a previous run left pending and then keeps new events pending; with policy
 * 0, each event is reported at once and nothing stays pending. Each test resets the recorder's
 * static state before and after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempHome.h"
#include "base/Json.h"
#include "kit/Analytics.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

// Expects one JSON object per line; a line that fails to parse is flagged but still appended.
std::vector<base::Value> readLines(const std::string& path) {
  std::vector<base::Value> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    auto r = base::parseJson(line);
    EXPECT_TRUE(r.ok()) << line;
    out.push_back(r.value);
  }
  return out;
}

std::vector<std::string> reported() {
  std::vector<std::string> out;
  std::error_code ec;
  // A missing folder sets ec instead of throwing and yields an empty list.
  for (const auto& e : fs::directory_iterator(Analytics::reportedFolder(), ec)) out.push_back(e.path().string());
  return out;
}

class AnalyticsTest : public ::testing::Test {
protected:
  void SetUp() override { Analytics::resetForTesting(); }
  void TearDown() override { Analytics::resetForTesting(); }
  testing::TempHome home;
};

TEST_F(AnalyticsTest, BatchAtLaunchReportsThePreviousRunsEventsAndKeepsTheNewOnesPending) {
  Analytics::event("too-early");   // dropped: no session yet
  EXPECT_FALSE(fs::exists(Analytics::pendingPath()));

  fs::create_directories(fs::path(Analytics::pendingPath()).parent_path());
  // Seeds the pending file the way an earlier run would leave it, before the start that should
  // report it.
  std::ofstream(Analytics::pendingPath()) << "{\"event\":\"old\"}\n";

  Analytics::startWithAppkey("5d96e824634218dcd96fdec4", 1);
  Analytics::event("tap", {{"button", "share"}});
  Analytics::beginLogPageView("home");
  Analytics::endLogPageView("home");
  Analytics::endLogPageView("never-began");   // ignored

  auto sent = reported();
  // Only the seeded line was reported; none of this run's events are in that batch.
  ASSERT_EQ(sent.size(), 1u);
  auto old = readLines(sent[0]);
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(old[0]["event"].asString(), "old");

  auto pending = readLines(Analytics::pendingPath());
  // launch, tap and the one finished page view; the unmatched end adds no line.
  ASSERT_EQ(pending.size(), 3u);
  EXPECT_EQ(pending[0]["event"].asString(), "launch");
  EXPECT_EQ(pending[0]["appKey"].asString(), "5d96e824634218dcd96fdec4");
  EXPECT_EQ(pending[0]["attributes"]["policy"].asInt(), 1);
  EXPECT_EQ(pending[1]["attributes"]["button"].asString(), "share");
  EXPECT_EQ(pending[2]["event"].asString(), "page");
  EXPECT_EQ(pending[2]["attributes"]["name"].asString(), "home");
  EXPECT_GE(pending[2]["attributes"]["seconds"].asDouble(-1), 0.0);

  Analytics::startWithAppkey("other", 0);   // a second start changes nothing
  EXPECT_EQ(readLines(Analytics::pendingPath()).size(), 3u);
}

TEST_F(AnalyticsTest, RealtimeReportsEveryEventAtOnce) {
  Analytics::startWithAppkey("key", 0);
  Analytics::event("one");
  EXPECT_FALSE(fs::exists(Analytics::pendingPath()));
  auto sent = reported();
  ASSERT_EQ(sent.size(), 2u);   // launch, one
  size_t lines = 0;
  for (const auto& f : sent) lines += readLines(f).size();
  EXPECT_EQ(lines, 2u);
}

}  // namespace
}  // namespace kit
