/*
 * Checks how TNCommon saves an image into the documents folder of the temporary home. For each
 * type string it checks which file is written, what getImagePath answers, and that an unknown type
 * writes nothing and logs a line. A second test checks that saving again replaces the file whole
 * and that JPEG colours survive within 3 levels.
 */
#include <filesystem>

#include "PicturesFixture.h"
#include "base/Paths.h"
#include "common/TNCommon.h"

namespace pictures_test {
namespace {

class TNCommonImageTest : public ::testing::Test {
protected:
  void SetUp() override {
    // testHome comes first so that documents() resolves below the temporary home. Removing and
    // recreating the folder keeps files of earlier tests out of filesIn.
    testHome();
    documents_ = base::paths::documents();
    std::filesystem::remove_all(documents_);
    std::filesystem::create_directories(documents_);
  }
  std::string documents_;
};

TEST_F(TNCommonImageTest, SavesByTypeAndGivesThePathWithTheTypeUnchanged) {
  // The written name is lower case, with "jpeg" written as ".jpg", yet the path keeps the type as
  // given. For example, "JPG" writes share.jpg while getImagePath answers documents +
  // "/share.JPG".
  const struct {
    std::string type;
    std::vector<std::string> written;   // file names in the documents folder afterwards
    std::string path;                   // getImagePath's answer, below the documents folder
  } cases[] = {
      {"PNG", {"share.png"}, "/share.PNG"},
      {"png", {"share.png"}, "/share.png"},
      {"jpeg", {"share.jpg"}, "/share.jpeg"},
      {"JPG", {"share.jpg"}, "/share.JPG"},
      {"gif", {}, "/share.gif"},
  };
  const auto picture = solidImage(24, 16, 0xffff0000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Starts every case from an empty folder, so filesIn sees only what this case wrote.
    std::filesystem::remove_all(documents_);
    std::filesystem::create_directories(documents_);
    // A fresh capture for each case, so a log line from an earlier case cannot count.
    LogCapture log;
    TNCommon::saveImage(picture, "share", c.type);
    EXPECT_EQ(filesIn(documents_), c.written);
    EXPECT_EQ(TNCommon::getImagePath("share", c.type), documents_ + c.path);
    // The line about an unrecognised suffix is expected exactly when no file was written.
    EXPECT_EQ(log.contains("文件后缀不认识"), c.written.empty());
    if (!c.written.empty()) {
      const auto back = gfx::Image::decodeFile(documents_ + "/" + c.written[0]);
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(back->pixelWidth(), 24);
      EXPECT_TRUE(isRedish(back));
    }
  }
}

TEST_F(TNCommonImageTest, SavingAgainReplacesTheFileWhole) {
  TNCommon::saveImage(solidImage(8, 8, 0xffff0000), "icon", "png");
  TNCommon::saveImage(solidImage(8, 8, 0xff0000ff), "icon", "png");
  // A single entry shows that nothing was left beside the file when it was replaced.
  EXPECT_EQ(filesIn(documents_), std::vector<std::string>{"icon.png"});   // no temporary file left
  EXPECT_TRUE(isBlueish(gfx::Image::decodeFile(TNCommon::getImagePath("icon", "png"))));

  // JPEG at quality 1.0 keeps colours close to the original.
  TNCommon::saveImage(solidImage(8, 8, 0xff2080c0), "photo", "jpg");
  const auto photo = gfx::Image::decodeFile(TNCommon::getImagePath("photo", "jpg"));
  ASSERT_NE(photo, nullptr);
  const uint32_t p = photo->pixelAt(4, 4);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xff), 0x20, 3);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xff), 0x80, 3);
  EXPECT_NEAR(static_cast<int>(p & 0xff), 0xc0, 3);
}

}  // namespace
}  // namespace pictures_test
