// Pages that are broken, huge or hostile: each shows what it can (or fails with a readable
// error when over the size cap), without a crash or a hang. Pictures: their places, their
// arrival and the budget.

#include "WebViewFixture.h"

#include <chrono>

namespace webview_test {
namespace {

// One hostile page: shows is text expected in the dump, hides is text expected absent; a null
// shows marks a page expected to fail as too large.
struct BadPage {
  const char* name;
  std::string body;
  const char* shows;        // a part of the text; nullptr: the load fails as too large
  const char* hides = "";   // a text that must not show ("" none)
};

// Builds times copies of piece, reserving the whole length first because some pages here run to
// many megabytes.
std::string repeated(const std::string& piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST_F(WebViewTest, BadPagesShowWhatTheyCan) {
  serve("/web/bad/not-a-picture.jpg", "<html><body>I am no picture</body></html>");
  servePicture("/web/bad/small.png", 8, 8, 0xff336699);
  std::string article = fixture("article.html");
  // The 20 MB page is meant to exceed the default size cap; the binary page is built with an
  // explicit length so its leading NUL byte is kept instead of ending the string.
  const BadPage pages[] = {
      {"malformed", "<html><body><p>unclosed <b>bold <i>both</p></b><table><tr><td>cell<td>next</table></i>", "cell next"},
      {"truncated", article.substr(0, article.size() / 2), "taluno"},
      {"10,000 nested elements", "<p>top</p>" + repeated("<div>", 10000) + "deep" + repeated("</div>", 10000), "top",
       "deep"},
      {"20 MB", "<p>big</p>" + repeated("<p>filler filler filler filler</p>\n", 20 * 1024 * 1024 / 36), nullptr},
      {"one 200,000-letter word", "<p>" + repeated("a", 200000) + "</p><p>after</p>", "aaaaaaaaaa"},
      {"100,000 elements", repeated("<span>x </span>", 100000), "x x x"},
      {"picture that is HTML", "<p>before<img src=\"not-a-picture.jpg\" width=\"100\" height=\"50\">after</p>", "before"},
      {"giant picture box", "<p>giant</p><img src=\"small.png\" width=\"100000\" height=\"100000\">", "giant"},
      {"missing stylesheet", "<link rel=\"stylesheet\" href=\"missing.css\"><p>styled</p>", "styled"},
      {"binary", std::string("\0\xff\xfe<\x01>&#0;&#xD800;<p>\xC0\x80</p>", 24), ""},
  };
  // Every page is served at the same address, replacing the previous body, and loaded through the
  // one web view.
  for (const BadPage& page : pages) {
    std::string url = serve("/web/bad/page.html", page.body);
    // Real time from steady_clock, so the 20-second bound catches a page that hangs parsing or
    // layout.
    auto begin = std::chrono::steady_clock::now();
    bool finished = load(url);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_LT(seconds, 20) << page.name;
    // Only the too-large page has a null shows; it must fail with TooLarge, and there is no dump
    // to check.
    if (!page.shows) {
      EXPECT_FALSE(finished) << page.name;
      EXPECT_EQ(delegate_->lastError.code, ui::WebError::Code::TooLarge) << page.name;
      continue;
    }
    ASSERT_TRUE(finished) << page.name;
    std::string text = dumpedText();
    EXPECT_NE(text.find(page.shows), std::string::npos) << page.name << ": " << text.substr(0, 200);
    // An empty hides means nothing to rule out; the nested case requires that the text past the
    // 10,000 levels is not shown.
    if (*page.hides) {
      EXPECT_EQ(text.find(page.hides), std::string::npos) << page.name;
    }
    // Each page is also drawn, so painting these odd layouts is exercised as well as loading them.
    drawWindow();
  }
}

// A cap of 1000 bytes against a body of 5,007 bytes (1000 copies of a five-letter word plus the
// paragraph tags).
TEST_F(WebViewTest, OversizedPageFailsWithAReadableError) {
  web_->setMaxPageBytes(1000);
  std::string url = serve("/web/big.html", "<p>" + repeated("word ", 1000) + "</p>");
  EXPECT_FALSE(load(url));
  EXPECT_EQ(delegate_->lastError.code, ui::WebError::Code::TooLarge);
  EXPECT_FALSE(delegate_->lastError.description.empty());
}

// Points to pixels at a scale of 2: the point (60, 30) reads pixel (120, 60), so the drawn image
// is expected at twice the point size.
uint32_t pixelAtPoint(const gfx::ImagePtr& image, gfx::Point p) {
  return image->pixelAt(static_cast<int>(p.x * 2), static_cast<int>(p.y * 2));
}

TEST_F(WebViewTest, PicturesTakeTheirPlaceAndKeepToTheBudget) {
  servePicture("/web/pic/sized.png", 120, 60, 0xffff0000);
  servePicture("/web/pic/free.png", 100, 80, 0xff00ff00);
  servePicture("/web/pic/over.png", 100, 100, 0xff0000ff);
  std::string url = serve("/web/pic/page.html",
                          "<body style=\"margin:0\"><img src=\"sized.png\" width=\"120\" height=\"60\"><br>"
                          "<img src=\"free.png\"><br><img src=\"over.png\" width=\"100\" height=\"100\"><p>end</p></body>");
  // Room for the red 120x60 and green 100x80 pictures at 4 bytes a pixel (28,800 + 32,000 =
  // 60,800) plus 1000, which leaves too little for the blue 100x100 picture at 40,000.
  web_->setPictureBudgetBytes(120 * 60 * 4 + 100 * 80 * 4 + 1000);
  ASSERT_TRUE(load(url));
  // The height when the load finished against the height now: the growth must be the green
  // picture's 80 points, between 60 and 100.
  float before = delegate_->heightAtFinish;
  float after = web_->scrollView()->contentSize().height;
  EXPECT_GT(after - before, 60) << "the picture without a size takes its room when it arrives";
  EXPECT_LT(after - before, 100) << "the pictures with a size had theirs from the start";
  auto image = drawWindow();
  // (60, 30) is within the red picture, (50, 100) within the green one below it, and (50, 200)
  // within the blue picture's box.
  EXPECT_EQ(pixelAtPoint(image, {60, 30}), 0xffff0000u);
  EXPECT_EQ(pixelAtPoint(image, {50, 100}), 0xff00ff00u);
  EXPECT_NE(pixelAtPoint(image, {50, 200}), 0xff0000ffu) << "past the budget the picture is an empty box";
  // Exactly one request for the over-budget picture: it is asked for once and not fetched again.
  EXPECT_EQ(service_.requestCount("/web/pic/over.png"), 1u);
}

}  // namespace
}  // namespace webview_test
