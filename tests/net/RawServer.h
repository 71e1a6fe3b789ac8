#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A loopback server that answers each connection with scripted raw bytes, whatever they are:
// for feeding the client answers no real server would send. The request is read whole first.
class RawServer {
public:
  struct Answer {
    std::string bytes;
    bool holdOpen = false;   // keep the connection open after the bytes until the client gives up
  };

  // Connection n gets answers[n]; the last answer repeats for later connections.
  explicit RawServer(std::vector<Answer> answers);
  ~RawServer();

  std::string url(const std::string& path) const;
  std::vector<std::string> requests() const;   // request heads and bodies, as received

private:
  void serve();
  void answer(int fd, const Answer& answer);

  std::vector<Answer> answers_;
  int listener_ = -1;
  int serving_ = -1;   // the connection being answered (under mutex_), shut by the destructor
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};
