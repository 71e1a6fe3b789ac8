#pragma once

// Shared set-up of the picture tests: one temporary application home for the whole run (the
// shared cache keeps the folder it saw first), the main loop on a manual clock, an in-process
// local service, captured log lines and small picture helpers.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "LocalService.h"
#include "core/OnlineImageView/ImageCacheQueue.h"
#include "gfx/Image.h"

namespace pictures_test {

// Sets the temporary home and the manual clock once per process; returns the home.
const std::string& testHome();

gfx::ImagePtr solidImage(int width, int height, uint32_t argb);
std::vector<uint8_t> jpegOf(const gfx::ImagePtr& image);
std::string asText(const std::vector<uint8_t>& bytes);
std::vector<std::string> filesIn(const std::string& folder);   // names, hidden ones included
std::string readFile(const std::string& path);
bool isRedish(const gfx::ImagePtr& image);
bool isBlueish(const gfx::ImagePtr& image);

// Log lines sent while it lives; thread-safe.
class LogCapture {
public:
  LogCapture();
  ~LogCapture();
  std::vector<std::string> lines() const;
  bool contains(const std::string& line) const;

private:
  std::shared_ptr<struct LogLines> lines_;
};

class PicturesTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Serves a JPEG of `image` at `path` (absolute, e.g. "/pictures/t/a.jpg") after `delayMs`;
  // a `held` answer waits until the service's releaseHeld().
  std::string servePicture(const std::string& path, const gfx::ImagePtr& image, int delayMs = 0, bool held = false);
  std::string urlOf(const std::string& path) const { return service_.rootUrl() + path.substr(1); }
  bool runUntil(const std::function<bool()>& done);

  std::shared_ptr<ImageCacheQueue> cache_;
  localservice::LocalService service_;
};

}  // namespace pictures_test
