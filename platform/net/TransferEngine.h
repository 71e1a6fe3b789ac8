#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "net/HttpRequest.h"
#include "net/HttpResponse.h"

namespace net {

// Every exchange of the process goes through this one engine: a libcurl multi handle driven by a
// network thread of its own. Connections are kept alive and reused (at most kMaxConnectionsPerHost
// to one host; more exchanges wait for a free one), name lookups are cached, HTTP/2 is used where
// a secure server offers it, answers may arrive compressed (gzip, deflate) and are decoded before
// the body cap applies. An exchange's time-out counts from start(), the wait for a free
// connection included.
//
// start() may be called from any thread, including from a completion. The completion runs on the
// network thread, exactly once per started exchange: with the response, or with Error::Cancelled
// when cancel() took the exchange before it finished. It must not block (post the work elsewhere)
// and must not wait for another exchange. While an exchange is in flight the main run loop does
// not count as idle. At process exit, exchanges still in flight are dropped without completion.
class TransferEngine {
public:
  using Completion = std::function<void(HttpResponse)>;
  using Id = uint64_t;   // names one started exchange; 0 names none
  static constexpr long kMaxConnectionsPerHost = 6;

  static TransferEngine& shared();

  Id start(HttpRequest request, Completion done);
  // Any thread. An exchange that already finished (or an unknown id) is left alone; the cancelled
  // exchange's completion is then called with Error::Cancelled on the network thread.
  void cancel(Id id);
  bool isNetworkThread() const;

  TransferEngine(const TransferEngine&) = delete;
  TransferEngine& operator=(const TransferEngine&) = delete;

private:
  TransferEngine();
  ~TransferEngine();
  void shutDown();

  class Loop;
  std::unique_ptr<Loop> loop_;
};

}  // namespace net
