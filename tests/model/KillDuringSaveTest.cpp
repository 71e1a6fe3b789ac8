// A writer killed at random moments while it saves the account and the user defaults leaves
// each file as the old or the new generation, whole and private, and the next launch removes
// the temporaries it left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "FreshAppHome.h"
#include "LibplistFile.h"
#include "SaveGeneration.h"
#include "base/Paths.h"
#include "base/UserDefaults.h"
#include "model/ItemModel/UserAccount.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The file's string members as libplist reads them.
std::map<std::string, std::string> readStrings(const std::string& path) {
  std::map<std::string, std::string> out;
  for (const PlistEntry& entry : readWithLibplist(path)) out[entry.key] = entry.text;
  return out;
}

// The generation a whole file holds, or -1.
long accountGeneration(const std::string& path) {
  std::map<std::string, std::string> file = readStrings(path);
  if (!file.count("user_id")) return -1;
  long generation = std::atol(file["user_id"].c_str());
  bool whole = file["session_id"] == "token-" + std::to_string(generation) && file["intro"] == saveGeneration::filler(generation);
  return whole ? generation : -1;
}

long defaultsGeneration(const std::string& path) {
  std::map<std::string, std::string> file = readStrings(path);
  if (!file.count("generation")) return -1;
  long generation = std::atol(file["generation"].c_str());
  return file["filler"] == saveGeneration::filler(generation) ? generation : -1;
}

unsigned modeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

size_t temporariesOf(const std::string& path) {
  size_t count = 0;
  std::string prefix = fs::path(path).filename().string() + ".";
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(path).parent_path())) {
    count += entry.path().filename().string().rfind(prefix, 0) == 0;
  }
  return count;
}

// A file's last finished save and the one that may be under way.
struct Saves {
  long done;
  long next;
};

// Reads the writer's reports ("a N" / "d N") until `saves` of them came; false at its end.
bool readReports(int fd, int saves, Saves& account, Saves& defaults) {
  std::string line;
  while (saves > 0) {
    char c;
    ssize_t n = ::read(fd, &c, 1);
    if (n <= 0) return false;
    if (c != '\n') {
      line += c;
      continue;
    }
    Saves& file = line[0] == 'a' ? account : defaults;
    file.done = std::atol(line.c_str() + 2);
    file.next = file.done + 1;
    line.clear();
    --saves;
  }
  return true;
}

}  // namespace

TEST(KillDuringSave, EveryKillLeavesTheOldOrTheNewFileWholeAndNoTemporaryAfterTheNextLaunch) {
  testsupport::FreshAppHome fresh("kill");
  const std::string& home = fresh.path();
  fs::create_directories(base::paths::caches());
  fs::create_directories(base::paths::preferences());
  const std::string accountPath = UserAccount::savePath();
  const std::string defaultsPath = base::paths::preferences() + "/taluno.plist";
  {
    UserAccount first;
    saveGeneration::fill(first, 0);
    first.saveAccount();
    base::UserDefaults defaults(defaultsPath);
    saveGeneration::fill(defaults, 0);
    ASSERT_TRUE(defaults.synchronize());
  }
  long account = 0, defaults = 0;   // the generations the files hold
  std::mt19937 random(20261213);
  int killedMidway = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string first = std::to_string(std::max(account, defaults) + 1);   // the writer's first generation
    const char* argv[] = {TALUNO_SAVE_WRITER, home.c_str(), first.c_str(), nullptr};
    pid_t writer = 0;
    ASSERT_EQ(posix_spawn(&writer, TALUNO_SAVE_WRITER, &actions, nullptr, const_cast<char**>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);

    // Kill after a random number of finished saves, a random moment into the next one.
    const long firstGeneration = std::max(account, defaults) + 1;
    Saves reportedAccount{account, firstGeneration}, reportedDefaults{defaults, firstGeneration};
    ASSERT_TRUE(readReports(out[0], static_cast<int>(random() % 3), reportedAccount, reportedDefaults));
    for (unsigned spin = random() % 4000000; spin > 0; --spin) asm volatile("" ::: "memory");
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own: " << status;
    readReports(out[0], 1000, reportedAccount, reportedDefaults);   // reports written before the kill
    ::close(out[0]);

    // Each file holds its last finished save or the one under way.
    long nowAccount = accountGeneration(accountPath);
    long nowDefaults = defaultsGeneration(defaultsPath);
    EXPECT_TRUE(nowAccount == reportedAccount.done || nowAccount == reportedAccount.next)
        << "account " << nowAccount << " after " << reportedAccount.done;
    EXPECT_TRUE(nowDefaults == reportedDefaults.done || nowDefaults == reportedDefaults.next)
        << "defaults " << nowDefaults << " after " << reportedDefaults.done;
    EXPECT_EQ(modeOf(accountPath), 0600u);
    EXPECT_EQ(modeOf(defaultsPath), 0600u);
    killedMidway += temporariesOf(accountPath) + temporariesOf(defaultsPath) > 0;

    // The next launch reads both files, and clears what the killed writer left.
    UserAccount launched;
    EXPECT_EQ(launched.user_id(), std::to_string(nowAccount));
    base::UserDefaults launchedDefaults(defaultsPath);
    EXPECT_EQ(launchedDefaults.stringForKey("generation"), std::to_string(nowDefaults));
    EXPECT_EQ(temporariesOf(accountPath), 0u);
    EXPECT_EQ(temporariesOf(defaultsPath), 0u);
    if (testing::Test::HasFailure()) break;
    account = nowAccount;
    defaults = nowDefaults;
  }
  EXPECT_GE(killedMidway, 5) << "kills should land inside saves";
  RecordProperty("kills inside a save", killedMidway);
}
