#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

TEST(Log, EachLineStaysOneLineAndAddressesLoseTheirCredentials) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"Failed to download : http://x/a\r\nFAKE line", "Failed to download : http://x/a\\r\\nFAKE line"},
      {"tab\there, bell\x07, esc\x1b[31m, del\x7f", "tab\\there, bell\\x07, esc\\x1b[31m, del\\x7f"},
      {"get http://user:secret@host:8080/p?q=a@b", "get http://host:8080/p?q=a@b"},
      {"HTTPS://a@b@host and file:///etc/passwd", "HTTPS://host and file:///etc/passwd"},
      {"ftp://u:p@h#frag, mail a@b.c, https://h/@x", "ftp://h#frag, mail a@b.c, https://h/@x"},
      {"no address: 浏览 : 39 @ 12", "no address: 浏览 : 39 @ 12"},
      {"ends with ://", "ends with ://"},
  };
  std::vector<std::string> lines;
  base::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
  for (const Case& c : cases) base::logLine(c.in);
  base::setLogSink({});
  ASSERT_EQ(lines.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(lines[i], cases[i].out) << cases[i].in;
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
