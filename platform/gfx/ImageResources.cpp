/*
 * Resolves picture names to files in a process-wide resource directory and hands out shared
 * Images, reusing one still alive under the same name. A mutex guards the directory and the map
 * from names to weak pointers, while the screen scale is a separate atomic; changing the directory
 * or the scale empties the map, so later lookups search the files again. For each name,
 * candidates() orders the file names by screen scale, and named() takes the first regular file
 * that yields an image. A PNG whose header passes the size limits becomes an Image built from that
 * header size and the file's path; any other file goes through decodeFileAs.
 */
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>

#include "gfx/Image.h"
#include "gfx/ImageCodec.h"

namespace gfx {

namespace {

struct Resources {
  std::mutex mutex;
  std::string directory;
  // Pictures handed out and still alive somewhere; dead entries are pruned on insert.
  std::map<std::string, std::weak_ptr<const Image>> live;
};

Resources& resources() {
  static Resources instance;
  return instance;
}

// Atomic so that named() can read it outside the mutex while setScreenScale() writes it.
std::atomic<float> gScreenScale{1.0f};

// True only when the last dot has a character after it and no '/' follows it: "a.png" has an
// extension, while "a." and "dir.v/a" do not.
bool hasExtension(const std::string& name) {
  auto dot = name.rfind('.');
  return dot != std::string::npos && dot + 1 < name.size() && name.find('/', dot) == std::string::npos;
}

struct Candidate {
  std::string file;
  float scale;
};

// "x.png" on scale 2: x@2x.png, x.png; on scale 1: x.png, then x@2x.png rather than nothing.
// Without an extension the same for ".png" and then ".jpg".
std::vector<Candidate> candidates(const std::string& name, bool retina) {
  std::vector<std::pair<std::string, std::string>> stemsAndExtensions;
  if (hasExtension(name)) {
    auto dot = name.rfind('.');
    stemsAndExtensions.emplace_back(name.substr(0, dot), name.substr(dot));
  } else {
    stemsAndExtensions.emplace_back(name, ".png");
    stemsAndExtensions.emplace_back(name, ".jpg");
  }
  std::vector<Candidate> out;
  for (const auto& [stem, extension] : stemsAndExtensions) {
    // A stem already ending in "@2x" is taken at scale 2 and gets no second suffix. A stem that is
    // exactly "@2x" (size 3) counts as plain.
    bool alreadyRetina = stem.size() > 3 && stem.ends_with("@2x");
    if (retina && !alreadyRetina) out.push_back({stem + "@2x" + extension, 2.0f});
    out.push_back({stem + extension, alreadyRetina ? 2.0f : 1.0f});
    if (!retina && !alreadyRetina) out.push_back({stem + "@2x" + extension, 2.0f});
  }
  return out;
}

uint32_t bigEndian32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// The size a PNG file decodes to, from its header; nothing when it is no PNG or breaks the limits.
std::optional<std::pair<int, int>> pngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff length = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  // 33 bytes is the 8-byte signature plus a whole IHDR chunk (length, type, 13 data bytes, CRC). A
  // file that fails to open gives -1 here and is refused.
  if (length < 33 || length > Image::kMaxFileBytes) return std::nullopt;
  uint8_t header[24];
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  if (std::memcmp(header, kSignature, sizeof kSignature) != 0) return std::nullopt;
  // Width and height are the first two big-endian words of IHDR's data, right after its type.
  const uint32_t width = bigEndian32(header + 16), height = bigEndian32(header + 20);
  if (width == 0 || height == 0 || !codec::sizeAllowed(width, height, nullptr)) return std::nullopt;
  return codec::pngDecodedSize(static_cast<int>(width), static_cast<int>(height));
}

}  // namespace

void Image::setResourceDirectory(std::string dir) {
  Resources& r = resources();
  std::lock_guard lock(r.mutex);
  r.directory = std::move(dir);
  r.live.clear();
}

std::string Image::resourceDirectory() {
  Resources& r = resources();
  std::lock_guard lock(r.mutex);
  return r.directory;
}

void Image::setScreenScale(float scale) {
  gScreenScale = scale > 0 ? scale : 1.0f;
  Resources& r = resources();
  std::lock_guard lock(r.mutex);
  r.live.clear();
}

float Image::screenScale() { return gScreenScale; }

ImagePtr Image::named(const std::string& name) {
  // Empty names and names containing ".." give nullptr without touching the file system.
  if (name.empty() || name.find("..") != std::string::npos) return nullptr;
  Resources& r = resources();
  std::string directory;
  {
    std::lock_guard lock(r.mutex);
    // The directory is copied under the lock, and the file checks and decoding run without it. Two
    // threads asking for the same new name may each load it; the later insert wins the map entry.
    if (auto it = r.live.find(name); it != r.live.end()) {
      if (ImagePtr alive = it->second.lock()) return alive;
    }
    directory = r.directory;
  }
  namespace fs = std::filesystem;
  for (const Candidate& candidate : candidates(name, gScreenScale >= 2.0f)) {
    fs::path path = fs::path(directory) / candidate.file;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) continue;
    ImagePtr image;
    if (auto size = pngSize(path.string()))
      image = std::make_shared<const Image>(PrivateTag{}, size->first, size->second, candidate.scale,
                                            FromFile{path.string()}, name);
    else
      image = decodeFileAs(path.string(), candidate.scale, name, nullptr);
    // A file that fails to decode is skipped, and the next candidate is tried.
    if (!image) continue;
    std::lock_guard lock(r.mutex);
    // Pruning on each insert keeps names whose images have all been released from piling up.
    std::erase_if(r.live, [](const auto& entry) { return entry.second.expired(); });
    r.live[name] = image;
    return image;
  }
  return nullptr;
}

}  // namespace gfx
