// Helper of the kill test: saves the account file and the user defaults over and over, each
// save with its own generation number, and reports each finished save on stdout ("a N", "d N").
// Usage: test_model_save_writer HOME FIRST_GENERATION
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "SaveGeneration.h"
#include "base/Paths.h"
#include "base/UserDefaults.h"
#include "model/ItemModel/UserAccount.h"

namespace {

void report(char what, long generation) {
  std::string line = std::string(1, what) + " " + std::to_string(generation) + "\n";
  if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::_Exit(3);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  base::paths::setHome(argv[1]);
  for (long generation = std::atol(argv[2]);; ++generation) {
    UserAccount account;
    saveGeneration::fill(account, generation);
    account.saveAccount();
    report('a', generation);
    base::UserDefaults& defaults = base::UserDefaults::standard();
    saveGeneration::fill(defaults, generation);
    if (!defaults.synchronize()) return 4;
    report('d', generation);
  }
}
