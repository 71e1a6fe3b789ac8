/*
 * Loads libcurl with dlopen at most once per process and hands out a table of its entry points.
 * preloadCurl starts that load on a thread of its own through std::async; curlApi waits for it or,
 * when no preload was started, runs the same load on the calling thread. A single open() fills one
 * static CurlApi and calls global_init; its address, or null after any failure, is then returned
 * to every caller.
 */
#include "net/CurlLibrary.h"

#include <dlfcn.h>

#include <future>
#include <mutex>
#include <thread>

#include "base/Log.h"

#ifndef TALUNO_CURL_SONAME
// The library name can be replaced by defining TALUNO_CURL_SONAME when building.
#define TALUNO_CURL_SONAME "libcurl.so.4"
#endif

namespace net {
namespace {

// Casts the symbol dlsym finds to the exact function-pointer type of the field; false when the
// library does not export that name.
template <class F>
bool take(void* library, const char* name, F& target) {
  target = reinterpret_cast<F>(dlsym(library, name));
  return target != nullptr;
}

// Never closed: the entry points are used until the process ends.
const CurlApi* open() {
  // RTLD_LOCAL keeps libcurl's symbols out of the global namespace used by libraries loaded later;
  // RTLD_LAZY binds each function at its first call.
  void* library = dlopen(TALUNO_CURL_SONAME, RTLD_LAZY | RTLD_LOCAL);
  if (!library) {
    // dlerror can return null, so a fixed text is logged in its place.
    const char* why = dlerror();
    base::log("HttpClient: cannot open {}: {}", TALUNO_CURL_SONAME, why ? why : "unknown error");
    return nullptr;
  }
  // Filled at most once, because call_once lets open() run a single time.
  static CurlApi api{};
  // The && chain stops at the first missing symbol, and the whole table is then refused.
  bool complete = take(library, "curl_global_init", api.global_init) && take(library, "curl_easy_init", api.easy_init) &&
                  take(library, "curl_easy_setopt", api.easy_setopt) &&
                  take(library, "curl_easy_perform", api.easy_perform) &&
                  take(library, "curl_easy_getinfo", api.easy_getinfo) &&
                  take(library, "curl_easy_cleanup", api.easy_cleanup) &&
                  take(library, "curl_easy_strerror", api.easy_strerror) &&
                  take(library, "curl_slist_append", api.slist_append) &&
                  take(library, "curl_slist_free_all", api.slist_free_all) && take(library, "curl_url", api.url) &&
                  take(library, "curl_url_cleanup", api.url_cleanup) && take(library, "curl_url_set", api.url_set) &&
                  take(library, "curl_url_get", api.url_get) && take(library, "curl_free", api.free);
  if (!complete) {
    base::log("HttpClient: {} lacks an entry point the client needs", TALUNO_CURL_SONAME);
    return nullptr;
  }
  // Not thread-safe in itself: it runs here, once, before any handle exists.
  if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    base::log("HttpClient: {} failed to initialise", TALUNO_CURL_SONAME);
    return nullptr;
  }
  return &api;
}

struct Loader {
  std::once_flag started;
  std::shared_future<const CurlApi*> api;
};

Loader& loader() {
  static Loader l;
  return l;
}

void start(std::launch how) {
  Loader& l = loader();
  // The first caller picks the policy: async opens on a new thread, deferred runs open() on
  // whichever thread first calls get().
  std::call_once(l.started, [&] { l.api = std::async(how, open).share(); });
}

}  // namespace

void preloadCurl() { start(std::launch::async); }

const CurlApi* curlApi() {
  start(std::launch::deferred);   // nobody preloaded: open it on this thread
  // The result, null included, is stored in the shared future, so a failed open is never tried
  // again.
  return loader().api.get();
}

}  // namespace net
