// The home feed request end to end (catalogue call -> HomeItem in the success callback, 500
// items, on loopback) against a bare libcurl POST of the same form plus a simdjson DOM parse of
// the same answer; and the feed answer's bytes -> its records (HomeItem, each record holding its
// own texts, the parsed document released) against simdjson's DOM parse of the same bytes.
// Each pair is measured in the same run and printed as a ratio (goal for the records: <= 3x): the
// median of ratios taken pair by pair, the two sides run in alternation, and beside it the ratio
// of the two sides' medians from runs of their own.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fmt/format.h>
#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "LocalService.h"
#include "base/Clock.h"
#include "base/DispatchQueue.h"
#include "base/Json.h"
#include "base/JsonDocument.h"
#include "base/JsonPadding.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "kit/ProgressHud.h"
#include "model/ItemModel/HomeItem.h"
#include "model/requestModel/TNEnvelope.h"
#include "model/requestModel/TNRequestManager.h"
#include "model/requestModel/TNResponseLog.h"
#include "net/HttpClient.h"
#include "root/TNAppDelegate.h"
#include "ui/Window.h"

namespace {

constexpr int kNewsCount = 500;
const TNBaseRequestManager::Parameters kForm = {{"pageid", "1"}, {"pagesize", "500"}};

std::string feedAnswer() {
  std::string ads;
  for (int i = 0; i < 5; ++i) {
    ads += fmt::format(R"({}{{"id":"{}","title":"广告标题第{}条","img":"http://127.0.0.1/pictures/ad/{}.jpg","newsid":"{}"}})",
                       i ? "," : "", i, i, i, 100 + i);
  }
  std::string news;
  for (int i = 0; i < kNewsCount; ++i) {
    news += fmt::format(
        R"({}{{"id":"{}","style":"1","time":"2014-05-{:02} 10:{:02}","title":"新闻标题：本地服务第{}条消息，读者可以获得收益","img":"http://127.0.0.1/pictures/news/{}.jpg","browsetimes":"{}","type":"{}"}})",
        i ? "," : "", 1000 + i, i % 28 + 1, i % 60, i, i, i * 7, i % 3);
  }
  return fmt::format(R"({{"status":1,"errorMsg":null,"ad_data":[{}],"news_data":[{}]}})", ads, news);
}

// The answer as net::HttpClient hands it over: with spare capacity after the bytes.
std::string receivedBody(std::string_view bytes) {
  std::string body(bytes);
  base::reserveJsonPadding(body);
  return body;
}

struct Environment {
  localservice::LocalService service;
  std::string answer = receivedBody(feedAnswer());
  std::shared_ptr<TNAppDelegate> delegate;

  Environment() {
    std::string home = (std::filesystem::temp_directory_path() / fmt::format("taluno-bench-model-{}", ::getpid())).string();
    base::paths::setHome(home);
    base::setStderrLogging(false);  // the answer is still formatted into its log line, just not printed
    base::RunLoop::main().setClock(std::make_shared<base::ManualClock>());
    delegate = std::make_shared<TNAppDelegate>();
    delegate->setWindow(std::make_shared<ui::Window>(gfx::Rect(0, 0, 320, 568)));
    ui::Application::shared().setDelegate(delegate);
    if (!service.start() || answer.capacity() - answer.size() < base::kJsonPadding) std::abort();
    service.setFixedAnswer("homeportal.php", localservice::ScriptedAnswer::json(answer));
    TNRequestManager::setBaseAddress(service.baseUrl());
  }
};

Environment& env() {
  static Environment environment;
  return environment;
}

using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// One feed request through the catalogue, timed from the call to the success callback; 0 when
// the feed did not arrive. The page is kept past the callback, as the feed keeps the page it
// shows. What follows is outside the request, untimed: the page's release (when the feed lets
// go of it) and the overlay's fade-out, which ends 0.3 s later. On the manual clock the fade
// would never end and the overlays would pile up on the window, so it finishes here.
double feedThroughCatalogueOnce() {
  env();
  std::shared_ptr<HomeItem> feed;
  bool done = false;
  auto start = SteadyClock::now();
  TNRequestManager::sharedRequest()->requestMainHomeWithParameterWithBlock(
      kForm,
      [&](const std::shared_ptr<HomeItem>& item) {
        feed = item;
        done = true;
      },
      [&](const std::string&) { done = true; });
  base::RunLoop::main().runUntil([&] { return done; });
  double seconds = secondsSince(start);
  bool arrived = feed && feed->newsArray() && feed->newsArray()->size() == kNewsCount;
  feed.reset();
  base::RunLoop::main().runFor(kit::ProgressHud::kFadeSeconds + base::RunLoop::kFrameInterval);
  return arrived ? seconds : 0;
}

size_t collect(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// The request's baseline: a bare libcurl POST of the same form, asking for the same compressed
// answer as the app's network engine, and a simdjson DOM parse of the answer, timed; 0 when
// either failed.
struct CurlAndSimdjson {
  std::string url = env().service.baseUrl() + "homeportal.php";
  std::string form = net::HttpClient::formEncode(kForm);
  simdjson::dom::parser parser;

  double once() {
    auto start = SteadyClock::now();
    std::string body;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form.c_str());
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    simdjson::dom::element root;
    bool ok = code == CURLE_OK && parser.parse(body).get(root) == simdjson::SUCCESS;
    benchmark::DoNotOptimize(root);
    return ok ? secondsSince(start) : 0;
  }
};

// What the request core does with the feed's received bytes on the worker, timed: the answer
// parsed as a document, its envelope judged, the record made and filled from it, the document
// let go of (to its pool: the records hold copies of their texts); 0 when that failed. The
// record is kept past the timing, as the feed keeps the page it shows, and released untimed
// (ReleaseHomeItem measures that on its own).
double bytesToHomeItemOnce() {
  const std::string& answer = env().answer;
  auto start = SteadyClock::now();
  std::string error;
  std::shared_ptr<const base::JsonDocument> document = base::JsonDocument::parse(answer, &error);
  if (!document || !TNEnvelope::succeeded(document->root())) return 0;
  auto item = std::make_shared<HomeItem>();
  item->setHomeItemDictionary(document->root());
  document.reset();
  double seconds = secondsSince(start);
  return item->newsArray() && item->newsArray()->size() == kNewsCount ? seconds : 0;
}

// The conversion's baseline: a simdjson DOM parse of the same bytes, read in place like ours,
// timed; 0 when it failed.
struct SimdjsonDom {
  simdjson::dom::parser parser;
  simdjson::padded_string_view padded{env().answer};

  double once() {
    auto start = SteadyClock::now();
    simdjson::dom::element root;
    bool ok = parser.parse(padded).get(root) == simdjson::SUCCESS;
    benchmark::DoNotOptimize(root);
    return ok ? secondsSince(start) : 0;
  }
};

// Runs `once` (a timed call as above) for each iteration, as the iteration's time.
template <class Once>
void timeEach(benchmark::State& state, Once&& once) {
  for (auto _ : state) {
    double seconds = once();
    if (seconds <= 0) {
      state.SkipWithError("a run failed");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

double median(std::vector<double> values) {
  auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// The two sides of a ratio in alternation, one call of each at a time and in swapped order
// every time, each pair giving a ratio of its own: a slow spell of the shared machine then falls
// on both sides of a pair rather than on some repetitions of one side. Counters: "ratio", the
// median of the pairs' ratios, and each side's median time.
template <class Ours, class Baseline>
void pairedRatio(benchmark::State& state, Ours&& ours, Baseline&& baseline) {
  std::vector<double> ratios, oursTimes, baselineTimes;
  bool oursFirst = false;
  for (auto _ : state) {
    oursFirst = !oursFirst;
    double a, b;
    if (oursFirst) {
      a = ours();
      b = baseline();
    } else {
      b = baseline();
      a = ours();
    }
    if (a <= 0 || b <= 0) {
      state.SkipWithError("a run failed");
      return;
    }
    ratios.push_back(a / b);
    oursTimes.push_back(a);
    baselineTimes.push_back(b);
  }
  if (ratios.empty()) return;
  state.counters["ratio"] = median(ratios);
  state.counters["ours_us"] = median(oursTimes) * 1e6;
  state.counters["baseline_us"] = median(baselineTimes) * 1e6;
}

void FeedThroughCatalogue(benchmark::State& state) { timeEach(state, feedThroughCatalogueOnce); }

void FeedThroughCurlAndSimdjson(benchmark::State& state) {
  CurlAndSimdjson baseline;
  timeEach(state, [&] { return baseline.once(); });
}

void FeedRequestInPairs(benchmark::State& state) {
  CurlAndSimdjson baseline;
  pairedRatio(state, feedThroughCatalogueOnce, [&] { return baseline.once(); });
}

// Diagnostic: the platform client on a worker, the answer posted back to the main loop (the
// request core's two thread hops, without overlay, parse or log line).
void FeedThroughHttpClientOnWorker(benchmark::State& state) {
  std::string url = env().service.baseUrl() + "homeportal.php";
  for (auto _ : state) {
    bool done = false;
    base::DispatchQueue::global().async([&] {
      net::HttpClient client;
      auto answer = std::make_shared<net::HttpResponse>(client.postForm(url, kForm));
      base::DispatchQueue::main().async([&, answer] { done = answer->status == 200; });
    });
    base::RunLoop::main().runUntil([&] { return done; });
    if (!done) state.SkipWithError("post failed");
  }
}

// Diagnostic: an empty job's round trip, main thread -> worker -> main thread (the request
// core's two thread hops alone).
void HopRoundTrip(benchmark::State& state) {
  env();
  for (auto _ : state) {
    bool done = false;
    base::DispatchQueue::global().async([&] { base::DispatchQueue::main().async([&] { done = true; }); });
    base::RunLoop::main().runUntil([&] { return done; });
  }
}

// Diagnostic: the platform client alone, on this thread (no queue hop, no overlay, no parse).
void FeedThroughHttpClient(benchmark::State& state) {
  std::string url = env().service.baseUrl() + "homeportal.php";
  for (auto _ : state) {
    net::HttpClient client;
    net::HttpResponse answer = client.postForm(url, kForm);
    if (answer.status != 200) state.SkipWithError("post failed");
    benchmark::DoNotOptimize(answer);
  }
}

void BytesToHomeItem(benchmark::State& state) {
  timeEach(state, bytesToHomeItemOnce);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * env().answer.size()));
}

void BytesToSimdjsonDom(benchmark::State& state) {
  SimdjsonDom baseline;
  timeEach(state, [&] { return baseline.once(); });
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * env().answer.size()));
}

void BytesToHomeItemInPairs(benchmark::State& state) {
  SimdjsonDom baseline;
  pairedRatio(state, bytesToHomeItemOnce, [&] { return baseline.once(); });
}

// Diagnostic: letting go of a filled feed page (its records and their texts).
void ReleaseHomeItem(benchmark::State& state) {
  std::string error;
  for (auto _ : state) {
    state.PauseTiming();
    auto item = std::make_shared<HomeItem>();
    item->setHomeItemDictionary(base::JsonDocument::parse(env().answer, &error)->root());
    state.ResumeTiming();
    item.reset();
  }
}

// The two halves of BytesToHomeItem, for reading where its time goes.
void BytesToDocument(benchmark::State& state) {
  const std::string& answer = env().answer;
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(base::JsonDocument::parse(answer, &error));
}

void DocumentToHomeItem(benchmark::State& state) {
  std::string error;
  std::shared_ptr<const base::JsonDocument> document = base::JsonDocument::parse(env().answer, &error);
  std::optional<HomeItem> item;
  for (auto _ : state) {
    item.emplace();
    item->setHomeItemDictionary(document->root());
    state.PauseTiming();
    item.reset();
    state.ResumeTiming();
  }
}

// Diagnostic: the answer as a Value (what the dictionary variant's callers receive).
void BytesToValue(benchmark::State& state) {
  const std::string& answer = env().answer;
  for (auto _ : state) benchmark::DoNotOptimize(base::parseJson(answer));
}

// Diagnostic: the feed answer's log line (nothing to leave out), with the received text's copy.
void FeedLogLine(benchmark::State& state) {
  std::string error;
  std::shared_ptr<const base::JsonDocument> document = base::JsonDocument::parse(env().answer, &error);
  for (auto _ : state) {
    std::string line = TNResponseLog::lineTakingText(*document, kForm, std::string(env().answer));
    if (line.size() != env().answer.size()) state.SkipWithError("the line is not the received text");
    benchmark::DoNotOptimize(line);
  }
}

BENCHMARK(FeedThroughCatalogue)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(FeedThroughCurlAndSimdjson)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(FeedRequestInPairs)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(FeedThroughHttpClient)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(FeedThroughHttpClientOnWorker)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(HopRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BytesToHomeItem)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BytesToSimdjsonDom)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BytesToHomeItemInPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReleaseHomeItem)->Unit(benchmark::kMicrosecond);
BENCHMARK(BytesToDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK(DocumentToHomeItem)->Unit(benchmark::kMicrosecond);
BENCHMARK(BytesToValue)->Unit(benchmark::kMicrosecond);
BENCHMARK(FeedLogLine)->Unit(benchmark::kMicrosecond);

// Console output plus the ratio of each measurement to its baseline.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  // With repetitions the median of each benchmark's repetitions is used.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      std::string name = run.run_name.str();
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median) medians_.insert(name);
      if (!median && (run.run_type != Run::RT_Iteration || medians_.count(name))) continue;
      times_[name] = run.GetAdjustedRealTime();
      if (auto ratio = run.counters.find("ratio"); ratio != run.counters.end()) pairRatios_[name] = ratio->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The goal is judged on the median pair ratio of `pairs`; the ratio of the separate medians
  // is printed beside it. Without a goal (0) the ratio is printed for reading only.
  void printRatio(const std::string& what, const std::string& baseline, const std::string& pairs,
                  double goal = 0) const {
    auto a = times_.find(what), b = times_.find(baseline);
    auto paired = pairRatios_.find(pairs);
    std::string separate = a == times_.end() || b == times_.end() || b->second <= 0
                               ? "not measured"
                               : fmt::format("{:.2f}x", a->second / b->second);
    if (paired == pairRatios_.end()) {
      std::printf("ratio %s / %s: not measured in pairs (separate medians: %s)\n", what.c_str(), baseline.c_str(),
                  separate.c_str());
      return;
    }
    std::printf("ratio %s / %s = %.2fx in pairs, %s between separate medians", what.c_str(), baseline.c_str(),
                paired->second, separate.c_str());
    if (goal > 0) std::printf(" (goal <= %.1fx): %s", goal, paired->second <= goal ? "met" : "MISSED");
    std::printf("\n");
  }

private:
  std::map<std::string, double> times_;
  std::map<std::string, double> pairRatios_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // The machine is shared: by default each measurement is repeated, the repetitions of all of
  // them interleaved at random, and medians taken. Flags given override these.
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=9", interleave = "--benchmark_enable_random_interleaving=true",
              aggregates = "--benchmark_report_aggregates_only=true";
  args.insert(args.begin() + 1, {repetitions.data(), interleave.data(), aggregates.data()});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  env();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // On loopback a request costs next to nothing either way; what a reader waits for is measured
  // over a simulated link by bench/app/first-screen.
  reporter.printRatio("FeedThroughCatalogue/manual_time", "FeedThroughCurlAndSimdjson/manual_time",
                      "FeedRequestInPairs/real_time");
  reporter.printRatio("BytesToHomeItem/manual_time", "BytesToSimdjsonDom/manual_time", "BytesToHomeItemInPairs", 3.0);
  benchmark::Shutdown();
  return 0;
}
