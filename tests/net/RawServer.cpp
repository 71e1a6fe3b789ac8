#include "RawServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

RawServer::RawServer(std::vector<Answer> answers) : answers_(std::move(answers)) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The zeroed address leaves the port at 0, so the kernel picks a free one and getsockname reads
  // it back into address. Any failing step aborts, since no test can run without the server.
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    std::abort();
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

RawServer::~RawServer() {
  shutdown(listener_, SHUT_RDWR);   // wakes the blocked accept()
  // A client that keeps connections for reuse may never close this one.
  {
    std::lock_guard lock(mutex_);
    if (serving_ >= 0) shutdown(serving_, SHUT_RDWR);
  }
  thread_.join();
  close(listener_);
}

std::string RawServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> RawServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void RawServer::serve() {
  // n counts accepted connections, and min(n, size - 1) makes the last answer repeat: with two
  // answers, the third and every later connection get answers[1].
  for (size_t n = 0;; ++n) {
    int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    {
      std::lock_guard lock(mutex_);
      serving_ = fd;
    }
    answer(fd, answers_[std::min(n, answers_.size() - 1)]);
    std::lock_guard lock(mutex_);
    serving_ = -1;
    close(fd);
  }
}

void RawServer::answer(int fd, const Answer& answer) {
  std::string request;
  char buffer[4096];
  size_t need = std::string::npos;
  while (request.size() < need) {
    ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    request.append(buffer, static_cast<size_t>(got));
    size_t end = request.find("\r\n\r\n");
    if (end != std::string::npos && need == std::string::npos) {
      size_t length = request.find("Content-Length: ");
      // need is set once, when the blank line ending the head first arrives: the head plus the
      // body. A head ending at offset 60 with Content-Length: 5 gives 60 + 4 + 5 = 69, and the 16
      // skips the header name. A Content-Length found only after the head counts as absent.
      need = end + 4 + (length < end ? std::strtoul(request.c_str() + length + 16, nullptr, 10) : 0);
    }
  }
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }
  send(fd, answer.bytes.data(), answer.bytes.size(), MSG_NOSIGNAL);
  if (!answer.holdOpen) shutdown(fd, SHUT_WR);
  // Drained until the client closes, so that no unread byte turns our close into a reset.
  while (recv(fd, buffer, sizeof buffer, 0) > 0) {
  }
}
