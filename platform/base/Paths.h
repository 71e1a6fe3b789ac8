#pragma once
// The application home and its standard folders. Each getter creates its
// folder when missing (errors are logged, the path is returned anyway).
#include <string>

namespace base::paths {

// The host's --home. Default: $XDG_DATA_HOME/taluno, else ~/.local/share/taluno.
void setHome(const std::string& dir);
std::string home();
std::string caches();       // home/Library/Caches
std::string documents();    // home/Documents
std::string preferences();  // home/Library/Preferences
std::string temporary();    // home/tmp

}  // namespace base::paths
