/*
 * Resolves a host and port to TCP addresses within a deadline. Numeric addresses are parsed at
 * once; any other name is looked up on a detached thread that shares a PendingLookup with the
 * waiter. The waiter sleeps on its condition variable until the deadline; if it gives up first, it
 * marks the lookup abandoned and the thread frees whatever it finds. A resolver set for tests
 * replaces getaddrinfo in the threaded path.
 */
#include "net/NameLookup.h"

#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace net {

namespace {

std::atomic<NameResolver> gResolver{nullptr};

addrinfo tcpHints(int flags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // AI_NUMERICSERV requires the port to be a number, so no service name is looked up.
  hints.ai_flags = flags | AI_NUMERICSERV;
  return hints;
}

// A name's lookup between its thread and the exchange waiting for it. Whoever is last frees it;
// a list found after the exchange gave up is freed by the lookup's thread.
struct PendingLookup {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  bool abandoned = false;
  int status = EAI_FAIL;
  addrinfo* list = nullptr;
};

void lookUpName(const std::shared_ptr<PendingLookup>& pending, const std::string& host, const std::string& port,
                NameResolver resolve) {
  addrinfo hints = tcpHints(0);
  addrinfo* found = nullptr;
  int status = resolve(host.c_str(), port.c_str(), &hints, &found);
  // On failure the output pointer is not relied on.
  if (status != 0) found = nullptr;
  // Under the same lock the waiter uses to abandon, so each list is either handed over or freed
  // here, never both or neither.
  std::lock_guard lock(pending->mutex);
  if (pending->abandoned) {
    if (found) freeaddrinfo(found);
    return;
  }
  pending->status = status;
  pending->list = found;
  pending->done = true;
  pending->finished.notify_one();
}

LookupResult taken(PendingLookup& lookup, AddressList& out) {
  // Hands the list to the caller's AddressList and clears the pending copy so it is not freed
  // twice.
  if (lookup.status != 0 || !lookup.list) return LookupResult::NotFound;
  out.reset(lookup.list);
  lookup.list = nullptr;
  return LookupResult::Found;
}

}  // namespace

void setNameResolverForTesting(NameResolver resolver) { gResolver = resolver; }

LookupResult lookUpHost(const std::string& host, const std::string& port,
                        std::chrono::steady_clock::time_point deadline, AddressList& out) {
  addrinfo numeric = tcpHints(AI_NUMERICHOST);
  addrinfo* list = nullptr;
  // A literal address resolves here without a thread or a deadline.
  if (getaddrinfo(host.c_str(), port.c_str(), &numeric, &list) == 0 && list) {
    out.reset(list);
    return LookupResult::Found;
  }
  if (std::chrono::steady_clock::now() >= deadline) return LookupResult::TimedOut;

  auto pending = std::make_shared<PendingLookup>();
  NameResolver resolve = gResolver.load();
  if (!resolve) resolve = &getaddrinfo;
  try {
    std::thread([pending, host, port, resolve] { lookUpName(pending, host, port, resolve); }).detach();
  } catch (const std::system_error&) {   // no thread to be had: look up here, without a bound
    lookUpName(pending, host, port, resolve);
  }
  std::unique_lock lock(pending->mutex);
  // The predicate is checked once more at the deadline, so a lookup that finished just then is
  // still taken.
  if (!pending->finished.wait_until(lock, deadline, [&] { return pending->done; })) {
    pending->abandoned = true;
    return LookupResult::TimedOut;
  }
  return taken(*pending, out);
}

}  // namespace net
