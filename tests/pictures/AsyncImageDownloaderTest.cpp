/*
 * Tests AsyncImageDownloader and the online-image view helpers against the pictures fixture's
 * local service and cache. A picture reaches a view through a memory hit, a disk hit or a
 * download, and in every case the view is set later via the main run loop. Tests therefore poll
 * with runUntil and then drain the main loop with runUntilIdle before checking. RecordingDelegate
 * notes when it is told and whether the cache already held the picture at that moment, which pins
 * the order: tell first, then store. Further tests cover failures, duplicate requests, reused
 * views and transfers that must not occupy dispatch workers.
 */
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <unistd.h>

#include "PicturesFixture.h"
#include "base/DispatchQueue.h"
#include "base/RunLoop.h"
#include "core/OnlineImageView/AsyncImageDownloader.h"
#include "core/OnlineImageView/OnlineImageView.h"
#include "ui/ImageView.h"

namespace pictures_test {
namespace {

// The log line expected for each failed address; the failure test waits until one such line exists
// per address.
std::string failureLine(const std::string& url) { return "Failed to download : " + url; }

// Records what it is told and, at that moment, whether the cache already held the picture.
class RecordingDelegate : public AsyncImageDownloaderDelegate {
public:
  explicit RecordingDelegate(bool answers) : answers_(answers) {}
  // The silent delegate returns false here, and the download test expects it never to be told.
  bool respondsToDidFinishWithImage() const override { return answers_; }
  void didFinishWithImage(AsyncImageDownloader& downloader, const gfx::ImagePtr& image,
                          const std::string& url) override {
    // Checked at the moment of telling: the download test expects false, because storing follows
    // the delegate call.
    cachedWhenTold = downloader.cacheQueue()->getImageFromCacheByKey(url) != nullptr;
    told = true;
  }
  std::atomic<bool> told{false};
  std::atomic<bool> cachedWhenTold{false};

private:
  bool answers_;
};

class AsyncImageDownloaderTest : public PicturesTest {
protected:
  // A fresh 50×50 view on each call, held by shared_ptr so that a test can drop a view while its
  // download is still running.
  std::shared_ptr<ui::ImageView> view() { return std::make_shared<ui::ImageView>(gfx::Rect(0, 0, 50, 50)); }
  gfx::ImagePtr placeholder_ = solidImage(2, 2, 0xff808080);
};

TEST_F(AsyncImageDownloaderTest, SecondConstructionHandsBackTheSharedDownloader) {
  // init() must hand back the existing shared downloader, which uses the shared cache and allows
  // four concurrent operations on its queue.
  EXPECT_EQ(AsyncImageDownloader::init(), AsyncImageDownloader::sharedImageDownloader());
  EXPECT_EQ(AsyncImageDownloader::init()->cacheQueue(), ImageCacheQueue::sharedCache());
  EXPECT_EQ(AsyncImageDownloader::init()->asyncQueue().maxConcurrentOperationCount(), 4);
}

TEST_F(AsyncImageDownloaderTest, MemoryHitTouchesNoNetworkAndArrivesThroughTheMainQueue) {
  const std::string url = urlOf("/pictures/t/cached.jpg");
  const auto picture = solidImage(10, 10, 0xffff0000);
  cache_->cacheImageToMemory({picture, url});
  const auto v = view();

  setOnlineImage(v, url, placeholder_);
  EXPECT_EQ(v->image(), placeholder_);   // never set inside the call
  ASSERT_TRUE(runUntil([&] { return v->image() == picture; }));
  EXPECT_EQ(v->imageSource(), url);
  EXPECT_EQ(service_.totalRequestCount(), 0u);
}

TEST_F(AsyncImageDownloaderTest, DownloadTellsTheDelegateThenStoresInBothLayers) {
  const std::string url = servePicture("/pictures/t/new.jpg", solidImage(30, 20, 0xff0000ff));
  const std::string other = servePicture("/pictures/t/other.jpg", solidImage(30, 20, 0xff0000ff));
  const auto answering = std::make_shared<RecordingDelegate>(true);
  const auto silent = std::make_shared<RecordingDelegate>(false);

  AsyncImageDownloader::sharedImageDownloader()->startWithUrl(url, answering);
  AsyncImageDownloader::sharedImageDownloader()->startWithUrl(other, silent);
  ASSERT_TRUE(runUntil([&] { return answering->told && cache_->getImageFromCacheByKey(other) != nullptr; }));
  // Drains queued main-thread work, so that the storing that follows the delegate call has
  // finished before the checks.
  ASSERT_TRUE(base::RunLoop::main().runUntilIdle());

  EXPECT_FALSE(answering->cachedWhenTold);   // told first, stored afterwards
  EXPECT_FALSE(silent->told);                // asked first, and it does not answer
  for (const auto& u : {url, other}) {
    EXPECT_TRUE(isBlueish(cache_->getImageFromCacheByKey(u)));
    EXPECT_TRUE(std::filesystem::exists(cache_->diskPathForKey(u)));
  }
}

// Transfers wait on the network engine, not on workers: with every worker of the global queue
// held, more pictures than there are workers still reach the service; once the workers are free,
// each is decoded, told and stored.
TEST_F(AsyncImageDownloaderTest, TransfersTakeNoWorkerWhileTheyWait) {
  auto& workers = base::DispatchQueue::global();
  std::mutex mutex;
  std::condition_variable changed;
  size_t held = 0;
  bool released = false;
  // One blocking task per worker: each raises held and then waits for released, so after the wait
  // below no worker of the global queue is free.
  for (size_t i = 0; i < workers.threadCount(); ++i) {
    workers.async([&] {
      std::unique_lock lock(mutex);
      ++held;
      changed.notify_all();
      changed.wait(lock, [&] { return released; });
    });
  }
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return held == workers.threadCount(); });
  }
  // Two more pictures than workers. If a waiting transfer occupied a worker, fewer than count
  // requests could reach the service while the workers are held.
  const size_t count = workers.threadCount() + 2;
  std::vector<std::shared_ptr<RecordingDelegate>> delegates;
  std::vector<std::string> urls;
  for (size_t i = 0; i < count; ++i) {
    urls.push_back(servePicture(fmt::format("/pictures/t/held{}.jpg", i), solidImage(8, 8, 0xff0000ff)));
    delegates.push_back(std::make_shared<RecordingDelegate>(true));
    AsyncImageDownloader::sharedImageDownloader()->downloadImage({delegates.back(), urls.back()});
  }
  // The workers are released before the assertion, so a failure does not leave the global queue
  // blocked for later tests.
  const bool allAsked = runUntil([&] { return service_.pictureRequestCount() == count; });
  {
    std::lock_guard lock(mutex);
    released = true;
  }
  changed.notify_all();
  ASSERT_TRUE(allAsked) << service_.pictureRequestCount() << " of " << count << " asked while the workers were held";
  ASSERT_TRUE(base::RunLoop::main().runUntilIdle());
  for (size_t i = 0; i < count; ++i) {
    EXPECT_TRUE(delegates[i]->told) << urls[i];
    EXPECT_TRUE(std::filesystem::exists(cache_->diskPathForKey(urls[i]))) << urls[i];
  }
}

TEST_F(AsyncImageDownloaderTest, DiskHitIsShownWithoutNetwork) {
  const std::string url = urlOf("/pictures/t/disk.jpg");
  // The picture is only on disk and no placeholder is given, so the view stays empty until the
  // cache reads and decodes the file.
  cache_->cacheImageToDisk({solidImage(10, 10, 0xffff0000), url});
  const auto v = view();
  setOnlineImage(v, url);
  EXPECT_EQ(v->image(), nullptr);
  ASSERT_TRUE(runUntil([&] { return isRedish(v->image()); }));
  EXPECT_EQ(service_.totalRequestCount(), 0u);
  EXPECT_NE(cache_->getImageFromCacheByKey(url), nullptr);
}

// A header announcing 9000 x 9000 pixels: refused before the 81 MP of pixels are allocated.
std::string jpegBomb() {
  bool patched = false;
  std::string bytes = asText(jpegOf(solidImage(16, 16, 0xffff0000)));
  // Finds the first 0xFF 0xC0 start-of-frame marker and overwrites the two big-endian 16-bit
  // fields at offsets 5-6 and 7-8 with 9000, written as the bytes 9000 >> 8 = 35 and 9000 & 0xff =
  // 40.
  for (size_t i = 0; i + 8 < bytes.size(); ++i) {
    if (static_cast<uint8_t>(bytes[i]) == 0xff && static_cast<uint8_t>(bytes[i + 1]) == 0xc0) {
      bytes[i + 5] = bytes[i + 7] = static_cast<char>(9000 >> 8);
      bytes[i + 6] = bytes[i + 8] = static_cast<char>(9000 & 0xff);
      patched = true;
      break;
    }
  }
  // The decode below shows that the decoder itself refuses the patched bytes, before they are ever
  // served.
  EXPECT_TRUE(patched);
  std::string error;
  EXPECT_EQ(gfx::Image::decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, &error), nullptr);
  EXPECT_FALSE(error.empty());
  return bytes;
}

TEST_F(AsyncImageDownloaderTest, FailedDownloadsLeaveThePlaceholderAndLogTheAddress) {
  const auto answer = [](int status, std::string type, std::string body) {
    localservice::ScriptedAnswer a;
    a.status = status;
    a.contentType = std::move(type);
    a.body = std::move(body);
    return a;
  };
  const std::string picture = asText(jpegOf(solidImage(8, 8, 0xffff0000)));
  service_.setFixedAnswer("/pictures/t/missing.jpg", answer(404, "text/html", "<h1>no</h1>"));
  service_.setFixedAnswer("/pictures/t/text.jpg", answer(200, "image/jpeg", "plain text"));
  service_.setFixedAnswer("/pictures/t/bomb.jpg", answer(200, "image/jpeg", jpegBomb()));
  // A 404 whose body is a real picture is still a failure: an error page is not the picture.
  service_.setFixedAnswer("/pictures/t/gone.jpg", answer(404, "image/jpeg", picture));
  // cutOffAfter ends the body after half of the picture's bytes.
  auto cut = answer(200, "image/jpeg", picture);
  cut.cutOffAfter = picture.size() / 2;
  service_.setFixedAnswer("/pictures/t/cut.jpg", cut);
  // Covers a malformed address, an empty one, a closed port, an error status, a body that is not a
  // picture, an oversized header, an error status with a picture body and a truncated body. Each
  // must leave the placeholder and log its address.
  std::vector<std::string> urls = {
      "not a url",          "", "http://127.0.0.1:1/refused.jpg", urlOf("/pictures/t/missing.jpg"),
      urlOf("/pictures/t/text.jpg"), urlOf("/pictures/t/bomb.jpg"), urlOf("/pictures/t/gone.jpg"),
      urlOf("/pictures/t/cut.jpg")};
  // A picture on this machine is never read through an address from an answer.
  const auto local = std::filesystem::temp_directory_path() / fmt::format("taluno-local-{}.jpg", ::getpid());
  std::ofstream(local, std::ios::binary) << picture;
  // The scheme is refused both in lower case and in upper case.
  urls.push_back("file://" + local.string());
  urls.push_back("FILE://" + local.string());

  LogCapture log;
  std::vector<std::shared_ptr<ui::ImageView>> views;
  for (const auto& url : urls) {
    views.push_back(view());
    setOnlineImage(views.back(), url, placeholder_);
  }
  ASSERT_TRUE(runUntil([&] {
    for (const auto& url : urls) {
      if (!log.contains(failureLine(url))) return false;
    }
    return true;
  }));
  ASSERT_TRUE(base::RunLoop::main().runUntilIdle());
  // No failure may change a view or store anything, in memory or on disk.
  for (size_t i = 0; i < urls.size(); ++i) EXPECT_EQ(views[i]->image(), placeholder_) << urls[i];
  EXPECT_EQ(cache_->memoryCount(), 0u);
  EXPECT_TRUE(filesIn(cache_->diskCachePath()).empty());
  std::filesystem::remove(local);
}

TEST_F(AsyncImageDownloaderTest, TwoViewsAskingForOneNewPictureCauseTwoDownloads) {
  const std::string url = servePicture("/pictures/t/shared.jpg", solidImage(10, 10, 0xff0000ff), 150);
  const auto first = view();
  const auto second = view();
  setOnlineImage(first, url, placeholder_);
  setOnlineImage(second, url, placeholder_);
  ASSERT_TRUE(runUntil([&] { return isBlueish(first->image()) && isBlueish(second->image()); }));
  ASSERT_TRUE(base::RunLoop::main().runUntilIdle());
  // Neither view finds the picture cached when it asks, and two requests for the same address are
  // not merged, so the service sees two.
  EXPECT_EQ(service_.requestCount("/pictures/t/shared.jpg"), 2u);
}

// A reused row asks for A, then for B; A's answer is held until B is shown, so A's download
// really ends last, and it must not replace B.
TEST_F(AsyncImageDownloaderTest, ReusedViewKeepsThePictureItAskedForLast) {
  // Served with its answer held until releaseHeld() below.
  const std::string slow = servePicture("/pictures/t/slow.jpg", solidImage(10, 10, 0xffff0000), 0, true);
  const std::string fast = servePicture("/pictures/t/fast.jpg", solidImage(10, 10, 0xff0000ff));
  const auto row = view();
  auto gone = view();

  setOnlineImage(row, slow, placeholder_);
  // The second view asks for A and is then dropped, which checks that a finished download does not
  // keep a vanished view alive.
  setOnlineImage(gone, slow, placeholder_);
  setOnlineImage(row, fast, placeholder_);
  std::weak_ptr<ui::ImageView> goneWeak = gone;
  gone.reset();   // a view that ends before its picture arrives is left alone
  ASSERT_TRUE(runUntil([&] { return isBlueish(row->image()) && service_.requestCount("/pictures/t/slow.jpg") > 0; }));
  EXPECT_EQ(cache_->getImageFromCacheByKey(slow), nullptr);   // A has not come yet
  service_.releaseHeld();
  // Waiting for A to appear in the cache shows that its download has ended before the row is
  // checked.
  ASSERT_TRUE(runUntil([&] { return cache_->getImageFromCacheByKey(slow) != nullptr; }));
  ASSERT_TRUE(base::RunLoop::main().runUntilIdle());

  EXPECT_TRUE(isBlueish(row->image()));
  EXPECT_EQ(row->imageSource(), fast);
  EXPECT_EQ(onlineImageUrl(row), fast);
  EXPECT_TRUE(goneWeak.expired());
  EXPECT_TRUE(isRedish(cache_->getImageFromCacheByKey(slow)));   // the cache still keeps A

  // The row's last request is now A, and A is cached, so A is shown.
  setOnlineImage(row, slow, placeholder_);   // asking for A again shows A
  ASSERT_TRUE(runUntil([&] { return isRedish(row->image()); }));
}

}  // namespace
}  // namespace pictures_test
