/*
 * Sets up what the picture tests share. The first call to testHome makes one temporary home for
 * the whole process and puts the main run loop on a manual clock. The other helpers build
 * solid-colour images and their JPEG bytes, list and read files, and judge a picture's colour by
 * its centre pixel. PicturesTest::SetUp calls testHome before it takes the shared cache, so the
 * cache sees the temporary home; it then empties the cache, restores the default memory budget and
 * starts the local service. servePicture registers a fixed JPEG answer on that service and returns
 * the URL a client should ask for.
 */
#include "PicturesFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "base/Clock.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/RunLoop.h"

namespace pictures_test {

const std::string& testHome() {
  // A function-local static, so the lambda runs only on the first call. Later calls return the
  // same folder and leave the home and clock as they are. mkdtemp fills in the XXXXXX of the
  // writable array in place, and its result is copied into dir.
  static const std::string home = [] {
    char pattern[] = "/tmp/taluno-pictures-XXXXXX";
    std::string dir = ::mkdtemp(pattern);
    base::paths::setHome(dir);
    base::RunLoop::main().setClock(std::make_shared<base::ManualClock>());
    return dir;
  }();
  return home;
}

gfx::ImagePtr solidImage(int width, int height, uint32_t argb) {
  // The pixel count is multiplied in size_t, so a large width times height does not overflow int.
  // Every pixel gets the same ARGB value, and the scale is 1.
  return gfx::Image::fromPixels(width, height, 1.0f,
                                std::vector<uint32_t>(static_cast<size_t>(width) * height, argb));
}

// Encodes at quality 0.9, so a decoded result is close to the source but not equal to it.
std::vector<uint8_t> jpegOf(const gfx::ImagePtr& image) { return image->encodeJpeg(0.9f); }

// Copies the bytes one for one into a string, which is the form a scripted answer's body takes.
std::string asText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code overload makes a missing or unreadable folder give an empty list instead of
  // throwing. The names come in directory order, without their folder.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Binary mode, so there is no newline translation. A missing file leaves the stream failed, and
  // the result is an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

namespace {
// Shift 16 gives red, 8 green, 0 blue and 24 alpha of an ARGB pixel.
int channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xff); }
// Samples the centre pixel. For a 24 by 16 image that is (12, 8).
uint32_t middle(const gfx::ImagePtr& image) { return image->pixelAt(image->pixelWidth() / 2, image->pixelHeight() / 2); }
}  // namespace

bool isRedish(const gfx::ImagePtr& image) {
  if (!image) return false;
  const uint32_t p = middle(image);
  // Green is not checked. For example, 0xffff0000 has red 255 and blue 0, so it counts as reddish.
  return channel(p, 16) > 200 && channel(p, 0) < 60;
}

bool isBlueish(const gfx::ImagePtr& image) {
  if (!image) return false;
  const uint32_t p = middle(image);
  // This is the mirror of isRedish: blue above 200 and red below 60.
  return channel(p, 0) > 200 && channel(p, 16) < 60;
}

// Shared through a shared_ptr, so the sink lambda owns its own reference to the storage. The mutex
// is mutable so that the const lines() can lock it, because the sink may be called from any
// thread.
struct LogLines {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

LogCapture::LogCapture() : lines_(std::make_shared<LogLines>()) {
  // Replaces whatever sink was installed before. Each call appends the line under the mutex.
  base::setLogSink([lines = lines_](std::string_view line) {
    std::lock_guard lock(lines->mutex);
    lines->lines.emplace_back(line);
  });
}

// Installs an empty sink. This clears the sink even if another LogCapture installed it later, so
// only one capture should live at a time.
LogCapture::~LogCapture() { base::setLogSink({}); }

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(lines_->mutex);
  // Returns a copy taken under the lock, so callers can iterate without holding the mutex.
  return lines_->lines;
}

// Matches whole lines exactly; a substring of a line does not count.
bool LogCapture::contains(const std::string& line) const {
  for (const auto& l : lines()) {
    if (l == line) return true;
  }
  return false;
}

void PicturesTest::SetUp() {
  // Must come before sharedCache(), because the shared cache keeps the folder it first sees.
  testHome();
  cache_ = ImageCacheQueue::sharedCache();
  cache_->clearCache();
  // Restores the default budget, in case an earlier test changed it on the shared cache.
  cache_->setMemoryBudgetBytes(ImageMemoryCache::kDefaultBudgetBytes);
  ASSERT_TRUE(service_.start());
}

void PicturesTest::TearDown() {
  // Let every request of this test end before the service stops.
  base::RunLoop::main().runUntilIdle();
  service_.stop();
}

// The answer's body is the JPEG of image as text. The delay and the held flag are passed through
// unchanged. The URL comes from urlOf, which drops the path's leading slash: "/pictures/t/a.jpg"
// becomes rootUrl + "pictures/t/a.jpg".
std::string PicturesTest::servePicture(const std::string& path, const gfx::ImagePtr& image, int delayMs, bool held) {
  localservice::ScriptedAnswer answer;
  answer.contentType = "image/jpeg";
  answer.body = asText(jpegOf(image));
  answer.delayMs = delayMs;
  answer.held = held;
  service_.setFixedAnswer(path, answer);
  return urlOf(path);
}

bool PicturesTest::runUntil(const std::function<bool()>& done) {
  return base::RunLoop::main().runUntil(done, 20);
}

}  // namespace pictures_test
