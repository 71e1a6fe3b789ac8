/*
 * Gives one test a unique application home and fresh singletons, and removes them again. The name
 * joins the group, the process id and a counter for the whole process, for example
 * "taluno-test-net-4242-3" under the system temporary folder. The constructor only removes
 * anything already there; it does not create the folder. The destructor resets the account and the
 * defaults before it removes the folder.
 */
#include "FreshAppHome.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>

#include <fmt/format.h>

#include "base/Clock.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "base/UserDefaults.h"
#include "model/ItemModel/UserAccount.h"

namespace testsupport {
namespace {
// Atomic, so homes made on different threads get different names. The pre-increment makes the
// first number 1.
std::atomic<int> gCounter{0};
}

FreshAppHome::FreshAppHome(std::string_view group)
    : path_((std::filesystem::temp_directory_path() /
             fmt::format("taluno-test-{}-{}-{}", group, ::getpid(), ++gCounter))
                .string()) {
  // This throwing overload clears anything a process that had the same id left behind.
  std::filesystem::remove_all(path_);
  base::paths::setHome(path_);
  base::UserDefaults::resetStandardForTesting();
  UserAccount::resetInstanceForTesting();
  base::RunLoop::main().setClock(std::make_shared<base::ManualClock>());
}

FreshAppHome::~FreshAppHome() {
  UserAccount::resetInstanceForTesting();
  base::UserDefaults::resetStandardForTesting();
  std::error_code ignored;
  // The error_code overload, so a destructor never throws.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace testsupport
