#include "net/TransferEngine.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "net/HttpFailure.h"
#include "net/Transfer.h"

namespace net {

namespace {

constexpr long kMaxIdleConnections = 32;   // kept for reuse across every host
constexpr int kLongestWaitMs = 1000;

}  // namespace

// The network thread and what only it touches (the multi handle and the transfers in it), plus
// the two queues other threads hand it work through.
class TransferEngine::Loop {
public:
  Loop() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxConnectionsPerHost);
    curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, kMaxIdleConnections);
    curl_multi_setopt(multi_, CURLMOPT_PIPELINING, static_cast<long>(CURLPIPE_MULTIPLEX));
    thread_ = std::thread([this] { run(); });
    threadId_ = thread_.get_id();
  }

  Id start(HttpRequest request, Completion done) {
    Id id = nextId_.fetch_add(1);
    auto transfer = std::make_unique<Transfer>(id, std::move(request), std::move(done));
    {
      std::lock_guard lock(mutex_);
      started_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(multi_);
    return id;
  }

  void cancel(Id id) {
    if (id == 0) return;
    {
      std::lock_guard lock(mutex_);
      cancelled_.push_back(id);
    }
    curl_multi_wakeup(multi_);
  }

  // Leaves the transfers still in flight (and the multi handle) as they are: their completions
  // are not called while the process exits.
  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    if (thread_.joinable()) thread_.join();
  }

  bool isNetworkThread() const { return std::this_thread::get_id() == threadId_.load(); }

private:
  void run() {
    for (;;) {
      std::vector<std::unique_ptr<Transfer>> started;
      std::vector<Id> cancelled;
      {
        // Both queues at once: a cancel always finds the start it follows already admitted.
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        started.swap(started_);
        cancelled.swap(cancelled_);
      }
      for (auto& transfer : started) admit(std::move(transfer));
      for (Id id : cancelled) abandon(id);
      int running = 0;
      curl_multi_perform(multi_, &running);
      collect();
      curl_multi_poll(multi_, nullptr, 0, kLongestWaitMs, nullptr);
    }
  }

  void admit(std::unique_ptr<Transfer> transfer) {
    HttpResponse refused;
    if (!transfer->prepare(refused) || curl_multi_add_handle(multi_, transfer->handle()) != CURLM_OK) {
      if (refused.transportOk()) failures::kNotStarted.setIn(refused);
      transfer->complete(std::move(refused));
      return;
    }
    Id id = transfer->id();
    active_.emplace(id, std::move(transfer));
  }

  void abandon(Id id) {
    auto found = active_.find(id);
    if (found == active_.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    active_.erase(found);
    curl_multi_remove_handle(multi_, transfer->handle());
    HttpResponse response;
    failures::kCancelled.setIn(response);
    transfer->complete(std::move(response));
  }

  void collect() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      CURLcode code = message->data.result;
      Transfer* finished = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, &finished);
      curl_multi_remove_handle(multi_, easy);
      auto found = active_.find(finished->id());
      std::unique_ptr<Transfer> transfer = std::move(found->second);
      active_.erase(found);
      transfer->complete(transfer->finish(code));
    }
  }

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::atomic<std::thread::id> threadId_;
  std::atomic<Id> nextId_{1};
  std::unordered_map<Id, std::unique_ptr<Transfer>> active_;   // network thread only

  std::mutex mutex_;
  std::vector<std::unique_ptr<Transfer>> started_;
  std::vector<Id> cancelled_;
  bool stopping_ = false;
};

TransferEngine& TransferEngine::shared() {
  // Never destroyed: workers may still start exchanges while the process exits. The network
  // thread is stopped at exit, before the TLS library cleans up behind it.
  static TransferEngine* engine = [] {
    auto* created = new TransferEngine();
    std::atexit([] { TransferEngine::shared().shutDown(); });
    return created;
  }();
  return *engine;
}

TransferEngine::TransferEngine() : loop_(std::make_unique<Loop>()) {}
TransferEngine::~TransferEngine() = default;

TransferEngine::Id TransferEngine::start(HttpRequest request, Completion done) {
  return loop_->start(std::move(request), std::move(done));
}

void TransferEngine::cancel(Id id) { loop_->cancel(id); }
bool TransferEngine::isNetworkThread() const { return loop_->isNetworkThread(); }
void TransferEngine::shutDown() { loop_->stop(); }

}  // namespace net
