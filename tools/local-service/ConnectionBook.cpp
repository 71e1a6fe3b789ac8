/*
 * Counts connections and finds the socket behind each one by wrapping the server's worker tasks.
 * Pool::enqueue runs every connection task with a stack Serving published through a thread-local
 * pointer. isFirstRequest uses that pointer to mark the first request and keep a duplicate of the
 * socket, and closeAll shuts those duplicates down. opened and closed keep the counts, and closed
 * or the destructor closes each kept duplicate.
 */
#include "ConnectionBook.h"

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace localservice {

namespace {

int portOf(const sockaddr_in& address) { return ntohs(address.sin_port); }

// The socket of this process whose ends are the given ports: the connection being served.
int findConnection(int localPort, int remotePort) {
  // Scans this process's open descriptors; names that are not numbers read as 0 and are skipped
  // along with the standard streams.
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return -1;
  int found = -1;
  while (dirent* entry = readdir(dir)) {
    int fd = std::atoi(entry->d_name);
    if (fd <= 2) continue;
    sockaddr_in local{}, remote{};
    socklen_t localSize = sizeof local, remoteSize = sizeof remote;
    // Only IPv4 sockets count, and they match on the two port numbers alone.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 || local.sin_family != AF_INET) continue;
    if (portOf(local) != localPort) continue;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remoteSize) != 0 || portOf(remote) != remotePort) continue;
    found = fd;
    break;
  }
  closedir(dir);
  return found;
}

}  // namespace

// The connection the current server thread serves.
struct ConnectionBook::Serving {
  ConnectionBook* book = nullptr;
  bool answered = false;
  int keptFd = -1;   // a duplicate: it stays ours after the server closes its own descriptor
};

namespace {
thread_local ConnectionBook::Serving* tServing = nullptr;
}

ConnectionBook::~ConnectionBook() {
  std::lock_guard lock(mutex_);
  for (int fd : kept_) close(fd);
}

void ConnectionBook::Pool::enqueue(std::function<void()> fn) {
  // fn serves every request of one connection, so opened and closed bracket its whole life, and
  // the thread-local pointer is set only while it runs.
  ThreadPool::enqueue([&book = book_, fn = std::move(fn)] {
    Serving serving{&book};
    book.opened();
    tServing = &serving;
    fn();
    tServing = nullptr;
    book.closed(serving.keptFd);
  });
}

bool ConnectionBook::isFirstRequest(const httplib::Request& request) {
  Serving* serving = tServing;
  if (!serving || serving->answered) return false;
  serving->answered = true;
  int fd = findConnection(request.local_port, request.remote_port);
  if (fd >= 0) {
    serving->keptFd = dup(fd);
    if (serving->keptFd >= 0) serving->book->keep(serving->keptFd);
  }
  return true;
}

void ConnectionBook::closeAll() {
  std::lock_guard lock(mutex_);
  // shutdown, not close: the descriptor stays in kept_ until closed() or the destructor closes it.
  for (int fd : kept_) shutdown(fd, SHUT_RDWR);   // the server thread sees the end and closes its side
}

void ConnectionBook::opened() {
  std::lock_guard lock(mutex_);
  ++accepted_;
  peakOpen_ = std::max(peakOpen_, ++open_);
}

void ConnectionBook::closed(int keptFd) {
  std::lock_guard lock(mutex_);
  --open_;
  if (keptFd >= 0 && kept_.erase(keptFd)) close(keptFd);
}

void ConnectionBook::keep(int fd) {
  std::lock_guard lock(mutex_);
  kept_.insert(fd);
}

size_t ConnectionBook::accepted() const {
  std::lock_guard lock(mutex_);
  return accepted_;
}

size_t ConnectionBook::peakOpen() const {
  std::lock_guard lock(mutex_);
  return peakOpen_;
}

}  // namespace localservice
