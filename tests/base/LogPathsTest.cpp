#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/PropertyList.h"

TEST(Log, SinkCapturesFormattedLines) {
  std::vector<std::string> lines;
  base::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
  base::log("loaded {} items from {}", 500, "首页");
  base::logLine("plain");
  base::setLogSink({});
  base::log("not captured");
  EXPECT_EQ((std::vector<std::string>{"loaded 500 items from 首页", "plain"}), lines);
}

TEST(Paths, FoldersUnderTheHomeAreCreated) {
  TempDir dir;
  base::paths::setHome(dir.path() + "/app/");
  EXPECT_EQ(dir.path() + "/app", base::paths::home());
  for (const std::string& p : {base::paths::caches(), base::paths::documents(), base::paths::preferences()}) {
    EXPECT_EQ(0u, p.rfind(dir.path() + "/app/", 0)) << p;
    EXPECT_TRUE(std::filesystem::is_directory(p)) << p;
  }
  EXPECT_EQ(dir.path() + "/app/Library/Caches", base::paths::caches());
  EXPECT_EQ(dir.path() + "/app/Library/Preferences", base::paths::preferences());
}

TEST(LocalizedString, FallsBackToTheKey) {
  TempDir dir;
  std::string path = dir.path() + "/Localizable.plist";
  ASSERT_TRUE(base::writePropertyListFile(base::Value(base::Value::Dict{{"OK", "确定"}, {"n", 1}}), path));
  ASSERT_TRUE(base::loadLocalizedStrings(path));
  EXPECT_EQ("确定", base::localizedString("OK"));
  EXPECT_EQ("Cancel", base::localizedString("Cancel"));
  EXPECT_EQ("n", base::localizedString("n"));   // non-string entries are ignored
  EXPECT_FALSE(base::loadLocalizedStrings(dir.path() + "/missing.plist"));
  base::setLocalizedStrings({});
  EXPECT_EQ("OK", base::localizedString("OK"));
}
