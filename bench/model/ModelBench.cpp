// The home feed request end to end (catalogue call -> HomeItem in the success callback, 500
// items, on loopback) against a bare libcurl POST of the same form plus a simdjson DOM parse of
// the same answer; and the answer's bytes -> HomeItem against a simdjson DOM parse alone.
// Each pair is measured in the same run and printed as a ratio (goals: <= 1.3x and <= 2x).
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fmt/format.h>
#include <simdjson.h>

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
  std::string body(bytes.size() + net::HttpClient::kBodySpareBytes, '\0');
  body.resize(bytes.size());
  body.replace(0, bytes.size(), bytes);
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
    if (!service.start() || answer.capacity() - answer.size() < net::HttpClient::kBodySpareBytes) std::abort();
    service.setFixedAnswer("homeportal.php", localservice::ScriptedAnswer::json(answer));
    TNRequestManager::setBaseAddress(service.baseUrl());
  }
};

Environment& env() {
  static Environment environment;
  return environment;
}

void FeedThroughCatalogue(benchmark::State& state) {
  Environment& e = env();
  for (auto _ : state) {
    std::shared_ptr<HomeItem> feed;
    bool done = false;
    TNRequestManager::sharedRequest()->requestMainHomeWithParameterWithBlock(
        kForm,
        [&](const std::shared_ptr<HomeItem>& item) {
          feed = item;   // kept, as the feed keeps the page it shows
          done = true;
        },
        [&](const std::string&) { done = true; });
    base::RunLoop::main().runUntil([&] { return done; });
    // What follows the callback is outside the request: the page's release (when the feed lets
    // go of it) and the overlay's fade-out, which ends 0.3 s later. On the manual clock the fade
    // would never end and the overlays would pile up on the window, so it finishes here.
    state.PauseTiming();
    if (!feed || !feed->newsArray() || feed->newsArray()->size() != kNewsCount) {
      state.SkipWithError("the feed did not arrive");
    }
    feed.reset();
    base::RunLoop::main().runFor(kit::ProgressHud::kFadeSeconds + base::RunLoop::kFrameInterval);
    state.ResumeTiming();
  }
  (void)e;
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

size_t collect(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

void FeedThroughCurlAndSimdjson(benchmark::State& state) {
  Environment& e = env();
  std::string url = e.service.baseUrl() + "homeportal.php";
  std::string form = net::HttpClient::formEncode(kForm);
  simdjson::dom::parser parser;
  for (auto _ : state) {
    std::string body;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    simdjson::dom::element root;
    if (code != CURLE_OK || parser.parse(body).get(root) != simdjson::SUCCESS) state.SkipWithError("curl/simdjson failed");
    benchmark::DoNotOptimize(root);
  }
}

// What the request core does with the feed's received bytes on the worker: the answer kept as
// a document, its envelope judged, the record made and filled from it. The record is released
// (and with it the document, whose buffers the next parse reuses) between iterations, as the
// feed releases a page when it replaces it: outside the conversion, like the baseline's
// parser, which keeps its document until the next parse overwrites it. ReleaseHomeItem
// measures that release on its own.
void BytesToHomeItem(benchmark::State& state) {
  const std::string& answer = env().answer;
  std::shared_ptr<HomeItem> item;
  for (auto _ : state) {
    std::string error;
    std::shared_ptr<const base::JsonDocument> document = base::JsonDocument::parse(answer, &error);
    if (!document || !TNEnvelope::succeeded(document->root())) {
      state.SkipWithError("parse failed");
      break;
    }
    item = std::make_shared<HomeItem>();
    item->setHomeItemDocument(document);
    document.reset();
    state.PauseTiming();
    if (!item->newsArray() || item->newsArray()->size() != kNewsCount) state.SkipWithError("fill failed");
    item.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
}

// Diagnostic: letting go of a filled feed page (its records, their block, the document).
void ReleaseHomeItem(benchmark::State& state) {
  std::string error;
  for (auto _ : state) {
    state.PauseTiming();
    auto item = std::make_shared<HomeItem>();
    item->setHomeItemDocument(base::JsonDocument::parse(env().answer, &error));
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
    item->setHomeItemDocument(document);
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

void BytesToSimdjsonDom(benchmark::State& state) {
  const std::string& answer = env().answer;
  simdjson::dom::parser parser;
  simdjson::padded_string padded(answer);  // simdjson needs its padding; made once, as a caller would keep it
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(padded).get(root) != simdjson::SUCCESS) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
}

BENCHMARK(FeedThroughCatalogue)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(FeedThroughCurlAndSimdjson)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(FeedThroughHttpClient)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(FeedThroughHttpClientOnWorker)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(HopRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BytesToHomeItem)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReleaseHomeItem)->Unit(benchmark::kMicrosecond);
BENCHMARK(BytesToDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK(DocumentToHomeItem)->Unit(benchmark::kMicrosecond);
BENCHMARK(BytesToValue)->Unit(benchmark::kMicrosecond);
BENCHMARK(FeedLogLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BytesToSimdjsonDom)->Unit(benchmark::kMicrosecond);

// Console output plus the ratio of each measurement to its baseline.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  // With repetitions the median of each benchmark's repetitions is used.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Iteration && !medians_.count(run.run_name.str())) {
        times_[run.run_name.str()] = run.GetAdjustedRealTime();
      } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_.insert(run.run_name.str());
        times_[run.run_name.str()] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void printRatio(const std::string& what, const std::string& baseline, double goal) const {
    auto a = times_.find(what), b = times_.find(baseline);
    if (a == times_.end() || b == times_.end() || b->second <= 0) {
      std::printf("ratio %s / %s: not measured\n", what.c_str(), baseline.c_str());
      return;
    }
    double ratio = a->second / b->second;
    std::printf("ratio %s / %s = %.2fx (goal <= %.1fx): %s\n", what.c_str(), baseline.c_str(), ratio, goal,
                ratio <= goal ? "met" : "MISSED");
  }

private:
  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // The machine is shared: by default each measurement is repeated, the repetitions of all of
  // them interleaved at random, and ratios taken between medians. Flags given override these.
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=9", interleave = "--benchmark_enable_random_interleaving=true",
              aggregates = "--benchmark_report_aggregates_only=true";
  args.insert(args.begin() + 1, {repetitions.data(), interleave.data(), aggregates.data()});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  env();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("FeedThroughCatalogue/real_time", "FeedThroughCurlAndSimdjson/real_time", 1.3);
  reporter.printRatio("BytesToHomeItem", "BytesToSimdjsonDom", 2.0);
  benchmark::Shutdown();
  return 0;
}
