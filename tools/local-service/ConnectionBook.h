#pragma once

#include <httplib.h>

#include <cstddef>
#include <functional>
#include <mutex>
#include <set>

namespace localservice {

// What the service knows of its connections: how many were accepted and how many were open at
// once, which request is a connection's first (a simulated link makes that one wait longer), and
// a way to close every connection a client keeps open, which the server would otherwise wait
// out at stop.
class ConnectionBook {
public:
  ~ConnectionBook();

  // True for the first request of the connection the calling server thread is serving; that
  // request also finds the connection's socket, for closeAll. (cpp-httplib 0.11 hands neither
  // the socket nor a hook on it to a handler, and its stop() waits out idle kept-alive
  // connections.)
  static bool isFirstRequest(const httplib::Request& request);
  void closeAll();

  size_t accepted() const;
  size_t peakOpen() const;

  // The server's worker threads, one per connection for as long as it lasts, entered in `book`.
  class Pool : public httplib::ThreadPool {
  public:
    Pool(ConnectionBook& book, size_t threads) : ThreadPool(threads), book_(book) {}
    void enqueue(std::function<void()> fn) override;

  private:
    ConnectionBook& book_;
  };

  struct Serving;   // the connection a server thread serves

private:
  void opened();
  void closed(int keptFd);
  void keep(int fd);

  mutable std::mutex mutex_;
  std::set<int> kept_;   // our duplicates of the open connections' sockets
  size_t accepted_ = 0;
  size_t open_ = 0;
  size_t peakOpen_ = 0;
};

}  // namespace localservice
