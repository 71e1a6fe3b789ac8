/*
 * Lowercases the type to choose the encoder and the extension, then writes the encoded picture
 * under the documents folder. It also builds paths in that folder from a name and a type.
 */
#include <algorithm>
#include <cctype>
#include <vector>

#include "base/Log.h"
#include "base/Paths.h"
#include "common/TNCommon.h"
#include "core/OnlineImageView/PictureFileWriter.h"

namespace {

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A failed encoding gives no bytes: keep whatever file was there rather than emptying it.
void writePicture(const std::string& path, const std::vector<uint8_t>& data) {
  if (!data.empty()) picturefile::write(path, data, picturefile::Mode::Replace);
}

}  // namespace

void TNCommon::saveImage(const gfx::ImagePtr& image, const std::string& fileName, const std::string& type) {
  const std::string kind = lowerCase(type);
  const std::string folder = base::paths::documents();
  if (kind == "png") {
    // A null picture writes nothing and leaves any existing file in place.
    if (!image) return;
    writePicture(fmt::format("{}/{}.png", folder, fileName), image->encodePng());
  } else if (kind == "jpg" || kind == "jpeg") {
    if (!image) return;
    // Both "jpg" and "jpeg" are written with the .jpg extension, so getImagePath must be given
    // "jpg" to find either.
    writePicture(fmt::format("{}/{}.jpg", folder, fileName), image->encodeJpeg(1.0f));
  } else {
    base::log("文件后缀不认识");
  }
}

std::string TNCommon::getImagePath(const std::string& fileName, const std::string& type) {
  return fmt::format("{}/{}.{}", base::paths::documents(), fileName, type);
}
