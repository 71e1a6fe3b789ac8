// Picture cache and downloader figures:
//   memory hit (goal: median <= 2 us),
//   disk hit against a raw TurboJPEG decode of the same file in the same run (goal: <= 1.3x),
//   100 distinct pictures requested at once from the local service on loopback: time until all
//   are shown, and peak RSS; the same over a simulated link with a 40 ms round trip, printed as
//   round trips beyond loopback (goal: at most 20);
//   ten 6000x6000 PNGs (about 105 KB each) shown at once: peak RSS (goal: within 400 MiB).
// Usage: bench_pictures [benchmark flags]

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <turbojpeg.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LocalService.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "core/OnlineImageView/ImageCacheQueue.h"
#include "core/OnlineImageView/OnlineImageView.h"
#include "net/HttpClient.h"
#include "ui/ImageView.h"

namespace {

constexpr int kPictureCount = 100;
constexpr int kLinkRoundTripMs = 40;
const std::string kKey = "http://127.0.0.1/pictures/bench/one.jpg";

localservice::LocalService& service() {
  static localservice::LocalService s;
  return s;
}

// The same service behind a simulated link.
localservice::LocalService& linkedService() {
  static localservice::LocalService s;
  return s;
}

std::string picturePath(int i) { return "/pictures/news/" + std::to_string(i) + ".jpg"; }

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

// Has the service draw its pictures before timing, on a connection of its own that is closed
// afterwards, so the timed run opens its own connections (over the link, for linkedService).
void drawPicturesOf(localservice::LocalService& target) {
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
  for (int i = 1; i <= kPictureCount; ++i) {
    curl_easy_setopt(easy, CURLOPT_URL, (target.rootUrl() + picturePath(i).substr(1)).c_str());
    curl_easy_perform(easy);
  }
  curl_easy_cleanup(easy);
}

long peakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the main loop until every view shows a picture (false after two minutes).
bool waitUntilAllShown(const std::vector<std::shared_ptr<ui::ImageView>>& views) {
  return base::RunLoop::main().runUntil(
      [&] {
        for (const auto& v : views) {
          if (!v->image()) return false;
        }
        return true;
      },
      120);
}

// All pictures requested at once, timed until every view shows its picture.
double showAll(const std::vector<std::shared_ptr<ui::ImageView>>& views,
               const localservice::LocalService& from = service()) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kPictureCount; ++i) setOnlineImage(views[i], from.rootUrl() + picturePath(i + 1).substr(1));
  const bool done = waitUntilAllShown(views);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!done) std::printf("  (not every picture arrived)\n");
  return ms;
}

// A 6000x6000 PNG of one colour, made in a child process so its pixels never count in this
// process's peak RSS.
std::string bigPng(uint8_t shade) {
  const std::string path = base::paths::home() + "/big-" + std::to_string(shade) + ".png";
  pid_t child = ::fork();
  if (child == 0) {
    constexpr int kSide = 6000;
    std::vector<uint8_t> rgb(static_cast<size_t>(kSide) * kSide * 3, shade);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    image.format = PNG_FORMAT_RGB;
    ::_exit(png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), kSide * 3, nullptr) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return readFile(path);
}

// Ten huge pictures arriving at once: what the decodes and the memory layer take at the peak.
void tenHugePictures() {
  constexpr int kCount = 10;
  std::vector<std::shared_ptr<ui::ImageView>> views;
  size_t bytes = 0;
  for (int i = 0; i < kCount; ++i) {
    localservice::ScriptedAnswer answer;
    answer.contentType = "image/png";
    answer.body = bigPng(static_cast<uint8_t>(20 * i + 10));
    bytes = answer.body.size();
    const std::string path = "/pictures/huge/" + std::to_string(i) + ".png";
    service().setFixedAnswer(path, std::move(answer));
    views.push_back(std::make_shared<ui::ImageView>(gfx::Rect(0, 0, 320, 320)));
  }
  const long rssBefore = peakRssKiB();
  for (int i = 0; i < kCount; ++i) setOnlineImage(views[i], service().rootUrl() + "pictures/huge/" + std::to_string(i) + ".png");
  const bool done = waitUntilAllShown(views);
  base::RunLoop::main().runUntilIdle(60);
  const double peak = peakRssKiB() / 1024.0;
  std::printf("ten 6000x6000 PNGs (%zu KB each)%s: peak RSS %.1f MiB (%.1f MiB before; goal <= 400 MiB: %s)\n",
              bytes / 1024, done ? "" : " (not every picture arrived)", peak, rssBefore / 1024.0,
              done && peak <= 400 ? "met" : "MISSED");
  ImageCacheQueue::sharedCache()->clearMemoryCache();
}

void hundredPictures() {
  auto cache = ImageCacheQueue::sharedCache();
  cache->clearCache();
  drawPicturesOf(service());   // so that only the client is measured

  const long rssBefore = peakRssKiB();
  std::vector<std::shared_ptr<ui::ImageView>> views;
  for (int i = 0; i < kPictureCount; ++i) views.push_back(std::make_shared<ui::ImageView>(gfx::Rect(0, 0, 80, 60)));
  const double downloadMs = showAll(views);
  base::RunLoop::main().runUntilIdle(60);   // let the last stores reach the disk
  std::printf("100 pictures, cold (download):   %8.1f ms until all shown\n", downloadMs);

  cache->clearMemoryCache();
  for (auto& v : views) v->setImage(nullptr);
  const double diskMs = showAll(views);
  std::printf("100 pictures, from disk:         %8.1f ms until all shown\n", diskMs);
  for (auto& v : views) v->setImage(nullptr);
  const double memoryMs = showAll(views);
  std::printf("100 pictures, from memory:       %8.1f ms until all shown\n", memoryMs);
  std::printf("peak RSS: %.1f MiB before, %.1f MiB after (memory layer holds %.1f MiB)\n", rssBefore / 1024.0,
              peakRssKiB() / 1024.0, cache->memoryUsedBytes() / 1048576.0);
}

// The cold download again over a link with a round trip of kLinkRoundTripMs, against the same
// download on loopback measured just before it.
void hundredPicturesOverALink() {
  auto cache = ImageCacheQueue::sharedCache();
  drawPicturesOf(linkedService());
  const size_t connectionsBefore = linkedService().connectionCount();
  linkedService().setRoundTripMs(kLinkRoundTripMs);
  std::vector<std::shared_ptr<ui::ImageView>> views;
  for (int i = 0; i < kPictureCount; ++i) views.push_back(std::make_shared<ui::ImageView>(gfx::Rect(0, 0, 80, 60)));
  cache->clearCache();
  const double loopbackMs = showAll(views);
  base::RunLoop::main().runUntilIdle(60);
  for (auto& v : views) v->setImage(nullptr);
  cache->clearCache();
  const double linkMs = showAll(views, linkedService());
  base::RunLoop::main().runUntilIdle(60);
  const double roundTrips = (linkMs - loopbackMs) / kLinkRoundTripMs;
  std::printf("100 pictures over a %d ms round trip: %.1f ms, on loopback %.1f ms: %.1f round trips "
              "(goal <= 20: %s; %zu connections)\n",
              kLinkRoundTripMs, linkMs, loopbackMs, roundTrips, roundTrips <= 20 ? "met" : "MISSED",
              linkedService().connectionCount() - connectionsBefore);
}

// One realistic picture (a demo news picture) stored in the cache as the downloader would.
void storeBenchPicture() {
  auto cache = ImageCacheQueue::sharedCache();
  net::HttpClient http;
  const auto body = http.get(service().rootUrl() + picturePath(1).substr(1)).body;
  auto image = gfx::Image::decode({reinterpret_cast<const uint8_t*>(body.data()), body.size()});
  if (!image) {
    std::fprintf(stderr, "bench: no picture from the local service\n");
    std::exit(1);
  }
  cache->cacheImage(image, kKey);
  std::printf("disk-hit picture: %d x %d pixels, %zu bytes of JPEG on disk\n", image->pixelWidth(),
              image->pixelHeight(), static_cast<size_t>(std::filesystem::file_size(cache->diskPathForKey(kKey))));
}

void BM_MemoryHit(benchmark::State& state) {
  auto cache = ImageCacheQueue::sharedCache();
  for (auto _ : state) benchmark::DoNotOptimize(cache->tryToHitImageWithKey(kKey));
}

// File read + decode + copy into memory, as a lookup that misses memory does.
void BM_DiskHit(benchmark::State& state) {
  auto cache = ImageCacheQueue::sharedCache();
  for (auto _ : state) benchmark::DoNotOptimize(cache->getImageFromDiskByKey(kKey));
}

// gfx's own file decode of the same file: the part of a disk hit that is not the cache's.
void BM_GfxDecodeFile(benchmark::State& state) {
  const std::string path = ImageCacheQueue::sharedCache()->diskPathForKey(kKey);
  for (auto _ : state) benchmark::DoNotOptimize(gfx::Image::decodeFile(path));
}

// The same file read and decoded straight with TurboJPEG into a new BGRA buffer, nothing else
// (a new buffer each time, uninitialised, as every decoded picture needs its own pixels).
void BM_RawTurboJpeg(benchmark::State& state) {
  const std::string path = ImageCacheQueue::sharedCache()->diskPathForKey(kKey);
  tjhandle tj = tjInitDecompress();
  for (auto _ : state) {
    const std::string bytes = readFile(path);
    int w = 0, h = 0, sub = 0, space = 0;
    auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    tjDecompressHeader3(tj, data, bytes.size(), &w, &h, &sub, &space);
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[static_cast<size_t>(w) * h * 4]);
    tjDecompress2(tj, data, bytes.size(), pixels.get(), w, 0, h, TJPF_BGRA, 0);
    benchmark::DoNotOptimize(pixels.get());
  }
  tjDestroy(tj);
}

BENCHMARK(BM_MemoryHit)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_DiskHit)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GfxDecodeFile)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawTurboJpeg)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's median (ns per iteration) for the summary.
class MedianReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.aggregate_name != "median") continue;
      medians[run.run_name.function_name] = run.GetAdjustedRealTime() * nanosPer(run.time_unit);
      cpuMedians[run.run_name.function_name] = run.GetAdjustedCPUTime() * nanosPer(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;      // wall clock
  std::map<std::string, double> cpuMedians;   // CPU time: steadier on a shared machine

private:
  static double nanosPer(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond: return 1e9;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kMicrosecond: return 1e3;
      default: return 1;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/taluno-bench-pictures-XXXXXX";
  const std::string home = ::mkdtemp(pattern);
  base::paths::setHome(home);
  if (!service().start() || !linkedService().start()) return 1;

  hundredPictures();
  hundredPicturesOverALink();
  tenHugePictures();   // last: its peak would hide the others' own
  storeBenchPicture();

  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const auto median = [&](const char* name, bool cpu = false) {
    const auto& table = cpu ? reporter.cpuMedians : reporter.medians;
    const auto it = table.find(name);
    return it == table.end() ? 0.0 : it->second;
  };
  const double memory = median("BM_MemoryHit");
  const double disk = median("BM_DiskHit");
  const double raw = median("BM_RawTurboJpeg");
  std::printf("\n");
  if (memory > 0) {
    std::printf("memory hit median:     %8.3f us   (goal <= 2 us: %s)\n", memory / 1e3, memory <= 2000 ? "met" : "MISSED");
  }
  if (disk > 0 && raw > 0) {
    std::printf("disk hit median:       %8.1f us\n", disk / 1e3);
    std::printf("gfx decodeFile median: %8.1f us   (of which the cache adds the rest of a disk hit)\n",
                median("BM_GfxDecodeFile") / 1e3);
    std::printf("raw TurboJPEG median:  %8.1f us\n", raw / 1e3);
    std::printf("disk hit / raw decode: %8.2fx     (goal <= 1.3x: %s)\n", disk / raw, disk / raw <= 1.3 ? "met" : "MISSED");
    const double cpuRatio = median("BM_DiskHit", true) / median("BM_RawTurboJpeg", true);
    std::printf("  same, CPU time:      %8.2fx     (%.1f us vs %.1f us)\n", cpuRatio,
                median("BM_DiskHit", true) / 1e3, median("BM_RawTurboJpeg", true) / 1e3);
  }
  std::printf("peak RSS at end: %.1f MiB\n", peakRssKiB() / 1024.0);

  service().stop();
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  return 0;
}
