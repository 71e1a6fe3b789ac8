// The host executable. It runs the app (TNAppDelegate, app/main.cpp); with --gallery, or in a
// build without the app, it runs the toolkit gallery instead.

#include <cstring>
#include <memory>
#include <vector>

#include "host/Host.h"
#include "host/gallery/GalleryDelegate.h"

#ifdef TALUNO_WITH_APP
int TNApplicationMain(int argc, const char* const* argv);   // app/main.cpp
#endif

int main(int argc, char** argv) {
  std::vector<const char*> args;
  bool gallery = false;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strcmp(argv[i], "--gallery") == 0) {
      gallery = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  const int count = static_cast<int>(args.size());
#ifdef TALUNO_WITH_APP
  if (!gallery) return TNApplicationMain(count, args.data());
#else
  (void)gallery;
#endif
  return host::run(count, args.data(), [](const host::Options&) { return std::make_shared<host::gallery::GalleryDelegate>(); });
}
