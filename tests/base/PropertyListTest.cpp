#include <gtest/gtest.h>
#include <plist/plist.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempDir.h"
#include "base/PropertyList.h"

using base::Value;

namespace {
Value sample() {
  Value::Dict inner{{"flag", false}, {"list", Value(Value::Array{1, "二", 3.5})}};
  return Value(Value::Dict{{"name", "用户 & <tag>"}, {"count", 42}, {"negative", -7}, {"ratio", 0.125},
                           {"on", true}, {"empty", ""}, {"inner", Value(inner)}});
}

std::string toBinary(const Value& v) {
  plist_t root = nullptr;
  std::string xml = base::toXmlPropertyList(v);
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
  char* bin = nullptr;
  uint32_t len = 0;
  plist_to_bin(root, &bin, &len);
  std::string out(bin, len);
  free(bin);
  plist_free(root);
  return out;
}
}  // namespace

TEST(PropertyList, XmlAndBinaryRoundTrip) {
  std::string xml = base::toXmlPropertyList(sample());
  EXPECT_NE(std::string::npos, xml.find("<plist"));
  auto fromXml = base::parsePropertyList(xml);
  ASSERT_TRUE(fromXml);
  EXPECT_EQ(sample(), *fromXml);
  std::string bin = toBinary(sample());
  ASSERT_EQ("bplist", bin.substr(0, 6));
  auto fromBin = base::parsePropertyList(bin);
  ASSERT_TRUE(fromBin);
  EXPECT_EQ(sample(), *fromBin);
  EXPECT_EQ(-7, (*fromBin)["negative"].asInt());
}

TEST(PropertyList, NullsAreLeftOut) {
  Value v(Value::Dict{{"gone", Value()}, {"kept", 1}, {"list", Value(Value::Array{Value(), 2})}});
  auto back = base::parsePropertyList(base::toXmlPropertyList(v));
  ASSERT_TRUE(back);
  EXPECT_EQ(Value(Value::Dict{{"kept", 1}, {"list", Value(Value::Array{2})}}), *back);
}

TEST(PropertyList, MalformedInputIsRejected) {
  std::string xml = base::toXmlPropertyList(sample());
  std::string bin = toBinary(sample());
  std::string deep = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
  for (int i = 0; i < 10000; ++i) deep += "<array>";
  const std::string cases[] = {"", "garbage", "{\"a\":1}", "<plist><dict><key>a</key></plist>", "bplist00",
                               bin.substr(0, bin.size() / 2), xml.substr(0, xml.size() / 2), deep};
  for (const std::string& bytes : cases) EXPECT_FALSE(base::parsePropertyList(bytes)) << bytes.substr(0, 60);
  // No prefix of either form may crash the reader.
  for (size_t n = 0; n < bin.size(); ++n) (void)base::parsePropertyList(std::string_view(bin).substr(0, n));
  for (size_t n = 0; n < xml.size(); n += 7) (void)base::parsePropertyList(std::string_view(xml).substr(0, n));
}

// A binary list's texts may hold a NUL (libplist's own text reader aborts on one).
TEST(PropertyList, BinaryTextsWithANulReadUpToIt) {
  auto bytes = [](std::string_view hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
  };
  // {"session_id": "tok\0en"}
  std::optional<Value> value = base::parsePropertyList(bytes(
      "62706c6973743030d101025a73657373696f6e5f696456746f6b00656e080b16000000000000010100000000000000030000000000"
      "000000000000000000001d"));
  ASSERT_TRUE(value);
  EXPECT_EQ((*value)["session_id"].asString(), "tok");
  // {"a": 1, "us\0eréid" (a UTF-16 key): "7"}
  value = base::parsePropertyList(bytes(
      "62706c6973743030d2010203045161680075007300000065007200e90069006410015137080d0f2022000000000000010100000000"
      "0000000500000000000000000000000000000024"));
  ASSERT_TRUE(value);
  EXPECT_EQ((*value)["a"].asInt(), 1);
}

TEST(PropertyList, AtomicFileWriteWithMode) {
  TempDir dir;
  std::string path = dir.path() + "/prefs.plist";
  ASSERT_TRUE(base::writePropertyListFile(sample(), path, 0600));
  struct stat st {};
  ASSERT_EQ(0, stat(path.c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  ASSERT_TRUE(base::writePropertyListFile(Value(Value::Dict{{"v", 2}}), path, 0644));
  ASSERT_EQ(0, stat(path.c_str(), &st));
  EXPECT_EQ(0644u, st.st_mode & 0777);
  auto back = base::readPropertyListFile(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(2, (*back)["v"].asInt());
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
  EXPECT_EQ(1, files);   // no temporary left behind
  EXPECT_FALSE(base::writePropertyListFile(sample(), dir.path() + "/missing/x.plist"));
  EXPECT_FALSE(base::readPropertyListFile(dir.path() + "/missing.plist"));
}

namespace {

// A process id that has just ended (its child was reaped), so no process holds it.
pid_t endedProcessId() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

}  // namespace

TEST(AtomicFile, ASaveRemovesTemporariesThatEndedProcessesLeftAndKeepsLiveOnes) {
  TempDir dir;
  const std::string path = dir.path() + "/Account.plist";
  const std::string mine = fmt::format("Account.plist.{}-aB3dE9", getpid());
  const std::string live = fmt::format("Account.plist.{}-aB3dE9", getppid());
  const std::string ended = fmt::format("Account.plist.{}-Zz09aa", endedProcessId());
  const std::vector<std::pair<std::string, bool>> cases = {
      {"Account.plist.Q1w2E3", false},   // the older name, never made any more
      {ended, false},
      {mine, true},                      // this process may be saving it right now
      {live, true},
      {"Other.plist.Q1w2E3", true},      // another file's temporary
      {"Account.plist.bak", true},       // not a temporary name
      {"Account.plist.12-short", true},
  };
  for (const auto& [name, kept] : cases) std::ofstream(dir.path() + "/" + name) << "partial";

  ASSERT_TRUE(base::writePropertyListFile(sample(), path, 0600));
  for (const auto& [name, kept] : cases)
    EXPECT_EQ(std::filesystem::exists(dir.path() + "/" + name), kept) << name;
  // The save itself leaves only its file.
  ASSERT_TRUE(base::readPropertyListFile(path));
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1u + 5u);

  // The same clean-up without a save, as a launch does it.
  std::ofstream(dir.path() + "/" + ended) << "partial";
  base::removeStaleTemporaries(path);
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/" + ended));
}
