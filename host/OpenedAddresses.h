#pragma once

// Addresses the application asks the host to open (tel: and the like) go nowhere here: the
// host's openURL handler logs "openURL: ADDRESS", keeps the address for the dump's "opened"
// list (in order) and, in a window, shows it as a notice. Configuring the platform installs
// the handler with a new list.

#include <string>
#include <vector>

namespace host {

// Installs the handler on ui::Application and starts a new list; `notice`: show a toast too.
void installOpenURLHandler(bool notice);
// The addresses handed to the handler since it was installed, in order.
std::vector<std::string> openedAddresses();

}  // namespace host
