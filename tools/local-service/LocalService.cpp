#include "LocalService.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "AccountBook.h"
#include "AnswerScript.h"
#include "ArticlePage.h"
#include "CommentBoard.h"
#include "ConnectionBook.h"
#include "FormCodec.h"
#include "NewsCatalog.h"
#include "PictureStudio.h"
#include "RequestJournal.h"
#include "ServiceEndpoints.h"
#include "base/Json.h"

namespace localservice {

namespace {

// Everything the service itself answers as JSON goes out as text/html: that is what the
// reader app accepts, and nothing else.
constexpr const char* kJsonContentType = "text/html";
constexpr const char* kAppPrefix = "/app/";
// One server thread per open connection: clients keep theirs for reuse (a browser-like client
// keeps six per host), so there are enough threads for several such clients at once.
constexpr size_t kServerThreads = 48;
// Large enough that a kept-alive connection is in practice not closed for its request count.
constexpr size_t kRequestsPerConnection = 100000;

const NewsCatalog& catalog() {
  static const NewsCatalog instance;
  return instance;
}

}  // namespace

struct LocalService::Impl {
  Impl() : endpoints(catalog(), accounts, comments) {}

  void handle(const httplib::Request& req, httplib::Response& res);
  ReceivedRequest record(const httplib::Request& req) const;
  void serveScripted(const ScriptedAnswer& answer, httplib::Response& res);
  void serveBuiltIn(const ReceivedRequest& r, httplib::Response& res);
  void serveArticle(const ReceivedRequest& r, httplib::Response& res);
  void wait(int milliseconds);
  void waitForRelease();
  std::string root() const { return "http://127.0.0.1:" + std::to_string(port.load()) + "/"; }

  httplib::Server server;
  std::thread thread;
  std::atomic<int> port{0};
  std::atomic<bool> running{false};
  std::mutex lifecycleMutex;  // start() and stop()
  bool started = false;  // the server object cannot be reused once it has been started
  std::chrono::steady_clock::time_point startTime = std::chrono::steady_clock::now();

  ConnectionBook connections;
  std::atomic<int> roundTripMs{0};

  // stopping and heldReleased are read and written only under stopMutex, which pairs with
  // stopSignal for wait and waitForRelease.
  std::mutex stopMutex;
  std::condition_variable stopSignal;
  bool stopping = false;
  bool heldReleased = false;

  AccountBook accounts;
  CommentBoard comments;
  PictureStudio pictures;
  ServiceEndpoints endpoints;
  AnswerScript script;
  RequestJournal journal;
};

ReceivedRequest LocalService::Impl::record(const httplib::Request& req) const {
  ReceivedRequest r;
  r.method = req.method;
  r.rawPath = req.path;
  // path is the folded form that scripts and journal lookups use as a key; rawPath keeps the
  // slashes as sent.
  r.path = foldSlashes(req.path);
  size_t q = req.target.find('?');
  if (q != std::string::npos) r.query = decodeForm(std::string_view(req.target).substr(q + 1));
  r.contentType = req.get_header_value("Content-Type");
  r.body = req.body;
  // rfind at 0 is a prefix test, so a type with a charset suffix still counts as a form.
  if (r.method == "POST" && r.contentType.rfind("application/x-www-form-urlencoded", 0) == 0) {
    r.form = decodeForm(req.body);
  }
  r.time = std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
  return r;
}

void LocalService::Impl::handle(const httplib::Request& req, httplib::Response& res) {
  ReceivedRequest r = record(req);
  // Journalled before any delay, so a test sees the request while its answer is still pending.
  journal.add(r);
  bool first = ConnectionBook::isFirstRequest(req);
  // Every request marks its connection, so only the first waits two round trips: with roundTripMs
  // 50 that is 100 ms, then 50 ms for each later one.
  if (int rtt = roundTripMs.load(); rtt > 0) wait(first ? 2 * rtt : rtt);
  if (auto answer = script.take(r.path)) return serveScripted(*answer, res);
  serveBuiltIn(r, res);
}

void LocalService::Impl::serveScripted(const ScriptedAnswer& answer, httplib::Response& res) {
  if (answer.delayMs > 0) wait(answer.delayMs);
  if (answer.held) waitForRelease();
  res.status = answer.status;
  // cutOffAfter counts only when it is shorter than the body.
  bool cut = answer.cutOffAfter && *answer.cutOffAfter < answer.body.size();
  // The server labels a plain body without a type as text/plain; a provider keeps the type empty.
  bool untyped = answer.contentType.empty() && !answer.body.empty();
  if (cut || untyped) {
    // Declare the whole length and send what is due; a cut-off answer then fails the provider,
    // and the server closes the connection with the body unfinished.
    auto body = std::make_shared<std::string>(answer.body.substr(0, cut ? *answer.cutOffAfter : answer.body.size()));
    // Example: a 100-byte body cut after 40 declares length 100 and sends 40 bytes; the next call,
    // at offset 40, returns false.
    res.set_content_provider(answer.body.size(), answer.contentType,
                             [body](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset >= body->size()) return false;
                               sink.write(body->data() + offset, body->size() - offset);
                               return true;
                             });
    return;
  }
  res.body = answer.body;
  if (!answer.contentType.empty()) res.set_header("Content-Type", answer.contentType);
}

// Ends early when the service stops.
void LocalService::Impl::wait(int milliseconds) {
  std::unique_lock lock(stopMutex);
  // Returns as soon as stop() sets stopping, so a delayed handler does not hold up shutdown.
  stopSignal.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stopping; });
}

void LocalService::Impl::waitForRelease() {
  std::unique_lock lock(stopMutex);
  // Blocks until releaseHeld or stop. heldReleased is not cleared here, so once it is set, later
  // held answers pass straight on.
  stopSignal.wait(lock, [this] { return stopping || heldReleased; });
}

void LocalService::Impl::serveArticle(const ReceivedRequest& r, httplib::Response& res) {
  auto idText = fieldValue(r.query, "newsid").value_or("");
  int id = 0;
  // The whole newsid must parse as an int, so "12x", an empty value or a missing one gives the
  // missing-article page with 404.
  auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
  const NewsArticle* article = ec == std::errc() && end == idText.data() + idText.size() ? catalog().find(id) : nullptr;
  if (!article) {
    res.status = 404;
    res.set_content(renderMissingArticlePage(), "text/html; charset=utf-8");
    return;
  }
  bool night = fieldValue(r.query, "model").value_or("0") == "1";
  std::string picture = article->hasPicture ? root() + PictureStudio::path({PictureKind::News, id}).substr(1) : "";
  std::vector<const NewsArticle*> related;
  // Up to two related articles: the next two ids, each only if the catalog has it.
  for (int next : {id + 1, id + 2})
    if (const NewsArticle* a = catalog().find(next)) related.push_back(a);
  res.set_content(renderArticlePage(*article, catalog().paragraphs(id), picture, night, related),
                  "text/html; charset=utf-8");
}

void LocalService::Impl::serveBuiltIn(const ReceivedRequest& r, httplib::Response& res) {
  // Only a single segment after "/app/" (five characters) is an endpoint; deeper paths go on to
  // the picture check.
  if (r.path.rfind(kAppPrefix, 0) == 0 && r.path.find('/', 5) == std::string::npos) {
    std::string endpoint = r.path.substr(5);
    if (endpoint == "newscontent.php" && r.method == "GET") return serveArticle(r, res);
    FormFields fields = r.form;
    // Form pairs come first and fieldValue returns the first match.
    fields.insert(fields.end(), r.query.begin(), r.query.end());  // form values win
    // An endpoint answer is sent as JSON under kJsonContentType; no answer falls through to the
    // 404 page.
    if (auto value = endpoints.answer(endpoint, fields, root())) {
      res.set_content(base::toJson(*value), kJsonContentType);
      return;
    }
  } else if (auto ref = PictureStudio::parsePath(r.path); ref && r.method == "GET") {
    auto bytes = pictures.jpeg(*ref);
    if (!bytes->empty()) {
      res.set_content(*bytes, "image/jpeg");
      return;
    }
    // A picture that renders no bytes is a 500 with an empty body.
    res.status = 500;
    return;
  }
  res.status = 404;
  res.set_content("<!DOCTYPE html><html><body><p>Not Found</p></body></html>\n", "text/html");
}

LocalService::LocalService() : impl_(std::make_unique<Impl>()) {}

LocalService::~LocalService() {
  stop();
}

bool LocalService::start(int port) {
  Impl& d = *impl_;
  std::lock_guard lifecycle(d.lifecycleMutex);
  // A running service reports success again; a stopped one cannot be restarted because its server
  // object has already been used.
  if (d.running) return true;
  if (d.started) return false;
  d.started = true;
  d.server.set_tcp_nodelay(true);
  d.server.set_keep_alive_max_count(kRequestsPerConnection);
  // The server asks this hook for its task queue, so every connection task goes through
  // ConnectionBook::Pool and is counted.
  d.server.new_task_queue = [&d] { return new ConnectionBook::Pool(d.connections, kServerThreads); };
  // The library's default adds SO_REUSEPORT, which lets a second service bind the same port and
  // take half of the requests. SO_REUSEADDR alone still allows a quick restart.
  d.server.set_socket_options([](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  auto handler = [&d](const httplib::Request& req, httplib::Response& res) { d.handle(req, res); };
  d.server.Get(".*", handler);
  d.server.Post(".*", handler);
  // Port 0 binds any free port and takes the number the library returns; a fixed port is used as
  // given, and any failure ends as -1.
  int bound = port == 0 ? d.server.bind_to_any_port("127.0.0.1") : (d.server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) {
    std::fprintf(stderr, "local-service: cannot listen on 127.0.0.1:%d\n", port);
    return false;
  }
  d.port = bound;
  {
    std::lock_guard lock(d.stopMutex);
    // Cleared before running is set, so waits in the new run are not cut short.
    d.stopping = false;
  }
  d.running = true;
  // The socket already listens: connections made before the loop starts wait in the backlog.
  d.thread = std::thread([&d] { d.server.listen_after_bind(); });
  // Server::stop() is a no-op until the accept loop runs, so a stop() right after start() would
  // leave it blocked in accept for ever: wait for the loop (microseconds).
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!d.server.is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

void LocalService::stop() {
  Impl& d = *impl_;
  std::lock_guard lifecycle(d.lifecycleMutex);
  // exchange lets exactly one caller stop a running service; a second stop, or a stop before
  // start, returns at once.
  if (!d.running.exchange(false)) return;
  {
    std::lock_guard lock(d.stopMutex);
    d.stopping = true;
  }
  // Waking every waiter first lets delayed and held handlers return, so the server threads can
  // finish.
  d.stopSignal.notify_all();
  d.server.stop();
  d.connections.closeAll();   // kept-alive connections end now instead of at their time-out
  if (d.thread.joinable()) d.thread.join();
}

void LocalService::releaseHeld() {
  {
    std::lock_guard lock(impl_->stopMutex);
    impl_->heldReleased = true;
  }
  impl_->stopSignal.notify_all();
}

// Negative values are stored as 0, which turns the delay off.
void LocalService::setRoundTripMs(int milliseconds) { impl_->roundTripMs = std::max(milliseconds, 0); }
int LocalService::roundTripMs() const { return impl_->roundTripMs; }
size_t LocalService::connectionCount() const { return impl_->connections.accepted(); }
size_t LocalService::peakOpenConnections() const { return impl_->connections.peakOpen(); }

bool LocalService::isRunning() const { return impl_->running; }
int LocalService::port() const { return impl_->port; }
std::string LocalService::rootUrl() const { return impl_->root(); }
std::string LocalService::baseUrl() const { return impl_->root() + "app/"; }

// Gives callers the same key record() gives a request: "login.php" becomes "/app/login.php", and
// "/app//x.php" becomes "/app/x.php".
std::string LocalService::pathKey(const std::string& path) {
  if (!path.empty() && path.front() == '/') return foldSlashes(path);
  return foldSlashes(kAppPrefix + path);
}

void LocalService::enqueue(const std::string& path, ScriptedAnswer a) { impl_->script.enqueue(pathKey(path), std::move(a)); }
void LocalService::setFixedAnswer(const std::string& path, ScriptedAnswer a) { impl_->script.setFixed(pathKey(path), std::move(a)); }
void LocalService::clearScript(const std::string& path) { impl_->script.clear(pathKey(path)); }
void LocalService::clearScripts() { impl_->script.clearAll(); }

std::vector<ReceivedRequest> LocalService::requests() const { return impl_->journal.all(); }
// Journal lookups use the same pathKey, so a path written either way finds the requests recorded
// for it.
std::vector<ReceivedRequest> LocalService::requestsTo(const std::string& path) const { return impl_->journal.to(pathKey(path)); }
std::optional<ReceivedRequest> LocalService::lastRequestTo(const std::string& path) const {
  return impl_->journal.lastTo(pathKey(path));
}
size_t LocalService::requestCount(const std::string& path) const { return impl_->journal.count(pathKey(path)); }
size_t LocalService::totalRequestCount() const { return impl_->journal.total(); }
size_t LocalService::pictureRequestCount() const { return impl_->journal.pictures(); }
void LocalService::clearRequests() { impl_->journal.clear(); }

std::optional<std::string> LocalService::sentCode(const std::string& mobile) const { return impl_->accounts.sentCode(mobile); }

int LocalService::newsCount() { return NewsCatalog::kCount; }
int LocalService::demoIncomeCount() { return static_cast<int>(AccountBook::demoIncome().size()); }

}  // namespace localservice
