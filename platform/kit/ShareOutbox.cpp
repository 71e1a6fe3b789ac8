/*
 * Writes one share into the outbox folder as numbered files. deliver holds a function-local mutex
 * for the whole call, so within this process the scan for the highest number and the writes cannot
 * interleave. In order, it makes the folder, scans for NNNNNN.json, picks the next number, copies
 * the picture if there is one, then writes the JSON. Each failure returns a Delivery with ok false
 * and kShareErrorOutboxUnwritable plus a formatted reason.
 */
#include "kit/ShareOutbox.h"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "base/Json.h"
#include "base/Paths.h"
#include "base/PropertyList.h"

namespace kit {

namespace fs = std::filesystem;

namespace {

// Width of the zero-padded number in every file name.
constexpr size_t kDigits = 6;
// The largest number that still fits in kDigits digits.
constexpr int kLastNumber = 999999;

// The highest NNNNNN of NNNNNN.json in `dir`, 0 when there is none.
int highestNumber(const fs::path& dir) {
  int highest = 0;
  std::error_code ec;
  // Uses the error_code overloads, so a missing or unreadable folder ends the loop and returns
  // what was found so far, 0 when nothing was.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // Accepts only names of 6 + 5 characters ending in ".json": "000042.json" passes; "42.json"
    // and "000042.png" are skipped.
    if (name.size() != kDigits + 5 || name.substr(kDigits) != ".json") continue;
    int n = 0;
    // Requires all six leading characters to parse, so "00a042.json" is ignored.
    auto [ptr, err] = std::from_chars(name.data(), name.data() + kDigits, n);
    if (err == std::errc() && ptr == name.data() + kDigits) highest = std::max(highest, n);
  }
  return highest;
}

// Reads the whole file as binary; false when it cannot be opened or the stream ends up bad.
bool readFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The target is written as its integer value, and image is null when there is no attachment.
std::string describe(const ShareContent& c, ShareType target, int scene) {
  base::Value::Dict d;
  d.set("target", static_cast<int>(target));
  d.set("scene", scene);
  d.set("mediaType", c.mediaType);
  d.set("title", c.title);
  d.set("content", c.content);
  d.set("defaultContent", c.defaultContent);
  d.set("url", c.url);
  d.set("description", c.description);
  d.set("image", c.image ? base::Value(c.image->path) : base::Value());
  return base::toJson(base::Value(std::move(d)), true);
}

// Leaves ok false and file empty; only the error is filled in.
ShareOutbox::Delivery failure(const std::string& reason) {
  ShareOutbox::Delivery d;
  d.error = {kShareErrorOutboxUnwritable, fmt::format("发件箱无法写入: {}", reason)};
  return d;
}

}  // namespace

std::string ShareOutbox::folder() { return base::paths::documents() + "/ShareOutbox"; }

ShareOutbox::Delivery ShareOutbox::deliver(ShareType target, int scene, const ShareContent& content) {
  static std::mutex serial;
  std::lock_guard lock(serial);
  const fs::path dir = folder();
  std::error_code ec;
  fs::create_directories(dir, ec);
  // Fails both when creation reports an error and when the path exists but is not a folder.
  if (ec || !fs::is_directory(dir)) return failure(fmt::format("{}: {}", dir.string(), ec ? ec.message() : "not a folder"));

  const int highest = highestNumber(dir);
  // Past the last six-digit name the numbering would start again over old deliveries.
  if (highest >= kLastNumber) return failure(fmt::format("{}: no number left after {}", dir.string(), highest));
  // For example, with 000041.json as the highest the stem ends in "/000042".
  const std::string stem = fmt::format("{}/{:0{}}", dir.string(), highest + 1, kDigits);
  // The picture is copied only when the attachment path is a regular file; otherwise the JSON
  // still records the path.
  bool withPicture = content.image && fs::is_regular_file(content.image->path, ec);
  if (withPicture) {
    std::string picture;
    if (!readFile(content.image->path, picture)) return failure(fmt::format("cannot read {}", content.image->path));
    // The picture goes first, so the JSON never names a delivery whose picture is still missing.
    if (!base::writeFileAtomically(stem + ".png", picture, 0644)) return failure(fmt::format("cannot write {}.png", stem));
  }
  Delivery d;
  d.file = stem + ".json";
  if (!base::writeFileAtomically(d.file, describe(content, target, scene), 0644)) {
    // Removes the copied picture so a failed delivery leaves no lone .png; any error from the
    // removal is ignored.
    if (withPicture) fs::remove(stem + ".png", ec);
    return failure(fmt::format("cannot write {}", d.file));
  }
  d.ok = true;
  return d;
}

}  // namespace kit
