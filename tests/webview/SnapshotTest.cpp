// Pictures of a fixture article (Chinese and Latin text, a picture with and one without size
// attributes, a list, a quote and links) at 320 points wide, compared with the references in
// reference/ as the gallery snapshots are. TALUNO_UPDATE_SNAPSHOTS=1 writes them anew.

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "ImageDiff.h"
#include "WebViewFixture.h"

namespace webview_test {
namespace {

namespace fs = std::filesystem;

bool updating() {
  const char* v = std::getenv("TALUNO_UPDATE_SNAPSHOTS");
  return v && std::string(v) == "1";
}

void expectMatches(const gfx::ImagePtr& actual, const std::string& name) {
  const fs::path out = fs::path(TALUNO_WEBVIEW_OUTPUT_DIR) / (name + ".png");
  const fs::path reference = fs::path(TALUNO_WEBVIEW_REFERENCE_DIR) / (name + ".png");
  fs::create_directories(out.parent_path());
  auto bytes = actual->encodePng();
  std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (updating()) {
    fs::create_directories(reference.parent_path());
    fs::copy_file(out, reference, fs::copy_options::overwrite_existing);
    GTEST_SKIP() << "wrote " << reference;
  }
  std::string error;
  auto expected = gfx::Image::decodeFile(reference.string(), &error);
  ASSERT_TRUE(expected) << "no reference " << reference << "; drawn: " << out;
  snapshots::ImageDiff diff = snapshots::compareImages(*actual, *expected);
  EXPECT_TRUE(diff.passes()) << name << ": " << diff.describe() << "\n  drawn: " << out
                                      << "\n  reference: " << reference;
}

TEST_F(WebViewTest, ArticleAt320PointsMatchesTheReference) {
  serve("/web/article/pictures/wide.png", fixture("pictures/wide.png"), "image/png");
  serve("/web/article/pictures/square.png", fixture("pictures/square.png"), "image/png");
  std::string url = serveFixture("/web/article/index.html", "article.html");
  ASSERT_TRUE(load(url));
  expectMatches(drawWindow(), "article_320_top");
  web_->scrollView()->setContentOffset(web_->scrollView()->maxContentOffset());
  expectMatches(drawWindow(), "article_320_end");
}

}  // namespace
}  // namespace webview_test
