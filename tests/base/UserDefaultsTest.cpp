/*
 * Tests the standard user defaults persisted in a temporary home. Values that are written and
 * synchronized survive a reset of the shared instance, which acts as a new process; values that
 * are not synchronized do not. A corrupt preferences file gives an empty store. SetUp points the
 * home at the temp dir before resetting, so the store reads and writes file().
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "TempDir.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/UserDefaults.h"

using base::UserDefaults;
using base::Value;

namespace {
class UserDefaultsTest : public ::testing::Test {
protected:
  void SetUp() override {
    base::paths::setHome(home.path());
    UserDefaults::resetStandardForTesting();
  }
  void TearDown() override { UserDefaults::resetStandardForTesting(); }
  std::string file() const { return home.path() + "/Library/Preferences/taluno.plist"; }
  TempDir home;
};
}  // namespace

TEST_F(UserDefaultsTest, SurvivesARestart) {
  auto& d = UserDefaults::standard();
  EXPECT_EQ(file(), d.path());
  EXPECT_FALSE(d.stringForKey("session_id"));
  d.setString("session_id", "abc123");
  d.setString("empty", "");
  d.setBool("model", true);
  d.setObject("region", Value(Value::Dict{{"id", 7}}));
  d.setString("temporary", "x");
  d.removeObjectForKey("temporary");
  ASSERT_TRUE(d.synchronize());

  struct stat st {};
  ASSERT_EQ(0, stat(file().c_str(), &st));
  // Only the permission bits are compared: the file must be readable and writable by its owner
  // alone.
  EXPECT_EQ(0600u, st.st_mode & 0777);

  UserDefaults::resetStandardForTesting();   // a new process reads the file
  auto& again = UserDefaults::standard();
  EXPECT_EQ("abc123", again.stringForKey("session_id").value_or("?"));
  // value_or("?") tells an absent key from an empty one: a stored "" must come back as "".
  EXPECT_EQ("", again.stringForKey("empty").value_or("?"));   // present and empty, not absent
  EXPECT_TRUE(again.boolForKey("model"));
  EXPECT_EQ(7, again.objectForKey("region").value_or(Value())["id"].asInt());
  EXPECT_FALSE(again.objectForKey("temporary"));
  EXPECT_FALSE(again.boolForKey("absent"));
}

TEST_F(UserDefaultsTest, UnsynchronizedChangesAreLostButSynchronizeStandardWrites) {
  UserDefaults::standard().setString("a", "1");
  UserDefaults::resetStandardForTesting();
  EXPECT_FALSE(UserDefaults::standard().stringForKey("a"));
  UserDefaults::standard().setString("b", "2");
  // synchronizeStandard writes the shared instance without needing a reference to it, so b
  // survives the reset that lost a.
  EXPECT_TRUE(UserDefaults::synchronizeStandard());   // what the host calls at exit
  UserDefaults::resetStandardForTesting();
  EXPECT_EQ("2", UserDefaults::standard().stringForKey("b").value_or("?"));
}

TEST_F(UserDefaultsTest, RemovalPersistsAndTypesAreKept) {
  auto& d = UserDefaults::standard();
  d.setString("flag", "YES");
  d.setBool("real", false);
  d.synchronize();
  d.removeObjectForKey("flag");
  d.synchronize();
  UserDefaults::resetStandardForTesting();
  auto& again = UserDefaults::standard();
  EXPECT_FALSE(again.objectForKey("flag"));
  ASSERT_TRUE(again.objectForKey("real"));
  EXPECT_TRUE(again.objectForKey("real")->isBool());
  // The type is kept: a stored false stays a boolean, and stringForKey returns nothing for it
  // rather than a converted text.
  EXPECT_FALSE(again.stringForKey("real"));   // a boolean is not a string
}

TEST_F(UserDefaultsTest, CorruptFileStartsEmpty) {
  base::paths::preferences();
  // The XML is cut off inside an element, so the file cannot be parsed. The store starts empty,
  // and synchronize replaces the file with one that reads back.
  std::ofstream(file()) << "<?xml version=\"1.0\"?><plist><dict><key>a</key><str";
  auto& d = UserDefaults::standard();
  EXPECT_FALSE(d.objectForKey("a"));
  d.setString("a", "b");
  EXPECT_TRUE(d.synchronize());
  EXPECT_EQ("b", (*base::readPropertyListFile(file()))["a"].asString());
}
