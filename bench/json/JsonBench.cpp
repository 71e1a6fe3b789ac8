// Decoding a 500-item feed answer into base::Value, beside simdjson's own DOM
// parse of the same bytes (parser reused, input already padded). Prints the ratio
// for information: the feed's records are made from the document without a Value
// (bench/model holds that figure and its goal).
// The feed is a std::string with spare capacity, as network bodies are, so
// parseJson reads it in place; a string_view (which must be copied) is shown too.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <simdjson.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>

#include "base/Json.h"

namespace {

const char* const kTitles[] = {
    "国务院常务会议部署进一步促进消费的措施", "新能源汽车下乡活动在多地启动",
    "暴雨来袭：南方多省启动防汛应急响应",     "世界杯预选赛国足主场迎战对手",
    "科学家发现新型材料可大幅提升电池寿命",   "高考志愿填报指南：这些专业最受欢迎",
    "城市地铁新线路今日正式开通运营",         "夏季旅游旺季来临 热门景区门票预订火爆",
};

std::string makeFeed(int items) {
  std::string out = R"({"status":1,"ad_data":[)";
  for (int i = 0; i < 5; ++i) {
    out += fmt::format(R"({}{{"id":"{}","title":"{}","img":"http://127.0.0.1:8080/app/pic/ad{}.jpg","url":"http://127.0.0.1:8080/app//newscontent.php?newsid={}&model=0"}})",
                       i ? "," : "", 9000 + i, kTitles[i % 8], i, 9000 + i);
  }
  out += R"(],"news_data":[)";
  for (int i = 0; i < items; ++i) {
    out += fmt::format(
        R"({}{{"id":"{}","style":"{}","time":"2014-06-{:02} {:02}:{:02}","title":"{}（第{}期）","img":"http://127.0.0.1:8080/app/pic/news{}.jpg","browsetimes":"{}","type":"{}"}})",
        i ? "," : "", 100000 + i, i % 3, 1 + i % 28, i % 24, i % 60, kTitles[i % 8], i,
        i, (i * 7919) % 100000, i % 5 == 0 ? "ad" : "news");
  }
  out += "]}";
  return out;
}

const std::string& feed() {
  static const std::string f = makeFeed(500);
  return f;
}

void BM_ParseJsonToValue(benchmark::State& state) {
  for (auto _ : state) {
    base::JsonResult r = base::parseJson(feed());
    if (!r.ok()) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(r.value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * feed().size()));
}
BENCHMARK(BM_ParseJsonToValue);

void BM_ParseJsonViewToValue(benchmark::State& state) {
  for (auto _ : state) {
    base::JsonResult r = base::parseJson(std::string_view(feed()));
    if (!r.ok()) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(r.value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * feed().size()));
}
BENCHMARK(BM_ParseJsonViewToValue);

void BM_SimdjsonDom(benchmark::State& state) {
  simdjson::dom::parser parser;
  simdjson::padded_string padded(feed());
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(padded).get(root) != simdjson::SUCCESS) state.SkipWithError("simdjson failed");
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * feed().size()));
}
BENCHMARK(BM_SimdjsonDom);

double threadCpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

// Median of several batches, in microseconds of this thread's CPU time per
// parse (the build machine is shared, so wall time would measure neighbours).
template <class F>
double medianMicros(F&& parseOnce) {
  std::vector<double> samples;
  for (int batch = 0; batch < 21; ++batch) {
    double start = threadCpuMicros();
    for (int i = 0; i < 50; ++i) parseOnce();
    samples.push_back((threadCpuMicros() - start) / 50);
  }
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

int printRatio() {
  simdjson::dom::parser parser;
  simdjson::padded_string padded(feed());
  double dom = medianMicros([&] {
    simdjson::dom::element root;
    if (parser.parse(padded).get(root) != simdjson::SUCCESS) std::abort();
    benchmark::DoNotOptimize(root);
  });
  double value = medianMicros([&] {
    auto r = base::parseJson(feed());
    if (!r.ok() || r.value["news_data"].size() != 500) std::abort();
    benchmark::DoNotOptimize(r);
  });
  double view = medianMicros([&] {
    auto r = base::parseJson(std::string_view(feed()));
    if (!r.ok() || r.value["news_data"].size() != 500) std::abort();
    benchmark::DoNotOptimize(r);
  });
  fmt::print("feed: {} bytes, 500 items\nsimdjson DOM: {:.1f} us   parseJson->Value: {:.1f} us   ratio: {:.2f}x\n",
             feed().size(), dom, value, value / dom);
  fmt::print("from a string_view (input copied): {:.1f} us   ratio: {:.2f}x\n", view, view / dom);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return printRatio();
}
