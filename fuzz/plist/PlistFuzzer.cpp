// Feeds bytes as a property-list file to the account (Account.plist) and to the user defaults,
// and checks that what each read survives its own save and a second read.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/UserDefaults.h"
#include "model/ItemModel/UserAccount.h"

namespace {

// Makes one temporary directory per process and sets it as the paths home. Each input calls this
// first, before any save path is read.
const std::string& home() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/taluno-fuzz-plist-XXXXXX";
    std::string made = ::mkdtemp(pattern);
    base::paths::setHome(made);
    return made;
  }();
  return dir;
}

// Truncates the file, so no bytes from an earlier, longer input remain.
void write(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

bool sameAccount(const UserAccount& a, const UserAccount& b) {
  return a.model() == b.model() && a.user_icon() == b.user_icon() && a.user_id() == b.user_id() &&
         a.mobile() == b.mobile() && a.email() == b.email() && a.user_name() == b.user_name() &&
         a.true_name() == b.true_name() && a.gender() == b.gender() && a.intro() == b.intro() &&
         a.session_id() == b.session_id();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  home();
  (void)base::parsePropertyList(std::string_view(reinterpret_cast<const char*>(data), size));

  std::filesystem::create_directories(std::filesystem::path(UserAccount::savePath()).parent_path());
  write(UserAccount::savePath(), data, size);
  // read is built after the input bytes are written, and again is built after read saves. The
  // abort fires if the two differ in any field that sameAccount compares.
  UserAccount read;
  read.saveAccount();
  UserAccount again;
  if (!sameAccount(read, again)) std::abort();

  // The same bytes are tried as user defaults: a few keys are read, a key is set, the save must
  // succeed, and a fresh reader must see the new value and agree on whether "a" exists.
  const std::string defaultsPath = home() + "/defaults.plist";
  write(defaultsPath, data, size);
  {
    base::UserDefaults defaults(defaultsPath);
    (void)defaults.stringForKey("useremail");
    (void)defaults.boolForKey("model");
    std::optional<base::Value> any = defaults.objectForKey("a");
    defaults.setString("fuzz", "x");
    if (!defaults.synchronize()) std::abort();
    base::UserDefaults reread(defaultsPath);
    if (reread.stringForKey("fuzz") != std::optional<std::string>("x")) std::abort();
    std::optional<base::Value> anyAgain = reread.objectForKey("a");
    if (any.has_value() != anyAgain.has_value()) std::abort();
  }
  return 0;
}
