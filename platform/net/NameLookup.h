#pragma once
// The addresses of an exchange's host, found within the exchange's deadline. A numeric address
// is read at once. A name is looked up on a thread of its own: the system's lookup cannot be
// interrupted, so when the deadline comes first it is left to finish alone, and frees what it
// finds.
#include <netdb.h>

#include <chrono>
#include <memory>
#include <string>

namespace net {

struct AddressListDeleter {
  void operator()(addrinfo* list) const {
    if (list) freeaddrinfo(list);
  }
};
using AddressList = std::unique_ptr<addrinfo, AddressListDeleter>;

enum class LookupResult { Found, NotFound, TimedOut };

// The TCP addresses of `host` on `port` (digits); on Found, `out` holds at least one.
LookupResult lookUpHost(const std::string& host, const std::string& port,
                        std::chrono::steady_clock::time_point deadline, AddressList& out);

// Tests: the lookup used for names, with getaddrinfo's contract (lists freed by freeaddrinfo).
// Null restores getaddrinfo.
using NameResolver = int (*)(const char* host, const char* port, const addrinfo* hints, addrinfo** out);
void setNameResolverForTesting(NameResolver resolver);

}  // namespace net
