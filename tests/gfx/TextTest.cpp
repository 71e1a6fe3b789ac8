#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "gfx/Text.h"
#include "gfx/TextLayout.h"

using namespace gfx;

namespace {

constexpr Size kColumn{120, 1000};

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

}  // namespace

TEST(Text, ChineseWrapsAndLongerTextIsTaller) {
  Font font = Font::boldSystemFont(17);
  float line = lineHeight(font);
  ASSERT_GT(line, 17);
  ASSERT_LT(line, 30);

  Size oneLine = measureText("新闻", font, kColumn, LineBreak::CharWrap);
  EXPECT_EQ(oneLine.height, line);
  EXPECT_GT(oneLine.width, 30);
  EXPECT_LE(oneLine.width, 40);

  // No spaces anywhere: only breaking between ideographs can wrap this.
  Size shortText = measureText("今天的新闻标题比较长需要换行显示", font, kColumn, LineBreak::CharWrap);
  Size longText = measureText(repeat("今天的新闻标题比较长需要换行显示", 3), font, kColumn, LineBreak::CharWrap);
  EXPECT_GE(shortText.height, 2 * line);
  EXPECT_LE(shortText.width, kColumn.width);
  EXPECT_GT(longText.height, shortText.height);
  EXPECT_GE(longText.height, 2 * shortText.height);
}

TEST(Text, CharWrapFillsLinesWordWrapKeepsWords) {
  Font font = Font::systemFont(17);
  const std::string text = "a abcdefghijklmnopqrstuvwxyz";
  Size word = measureText(text, font, {150, 0}, LineBreak::WordWrap);
  Size chars = measureText(text, font, {150, 0}, LineBreak::CharWrap);
  // Word wrap moves the long word off the first line, leaving "a" alone there, and then
  // still has to break the word; char wrap fills every line.
  float latinLine = measureText("a", font, {}, LineBreak::WordWrap).height;
  EXPECT_EQ(chars.height, 2 * latinLine);
  EXPECT_EQ(word.height, 3 * latinLine);
  EXPECT_GT(chars.width, 140);
  EXPECT_LE(chars.width, 150);

  // A word wider than the line still breaks inside the word rather than overflowing.
  Size longWord = measureText(repeat("x", 80), font, {100, 0}, LineBreak::WordWrap);
  EXPECT_LE(longWord.width, 100);
  EXPECT_GT(longWord.height, 3 * lineHeight(font));
}

TEST(Text, HeightIsCappedToWholeLinesAndLineCount) {
  Font font = Font::systemFont(14);
  float line = lineHeight(font);
  std::string huge = repeat("很长的评论内容", 400);
  Size unbounded = measureText(huge, font, {255, 0}, LineBreak::CharWrap);
  Size capped = measureText(huge, font, {255, 1000}, LineBreak::CharWrap);
  EXPECT_GT(unbounded.height, 2000);
  EXPECT_LE(capped.height, 1000);
  EXPECT_GT(capped.height, 1000 - line);

  Size twoLines = measureText(huge, font, {255, 1000}, LineBreak::TruncateTail, 2);
  EXPECT_GT(twoLines.height, 1.5f * line);
  EXPECT_LE(twoLines.height, 2 * line + 1);

  // A box lower than one line still reports the first line.
  EXPECT_EQ(measureText(huge, font, {255, 5}, LineBreak::CharWrap).height, line);
}

TEST(Text, EmptyTextAndNewlines) {
  Font font = Font::systemFont(17);
  EXPECT_EQ(measureText("", font, kColumn, LineBreak::CharWrap), (Size{0, 0}));
  float line = measureText("a", font, kColumn, LineBreak::WordWrap).height;
  EXPECT_GT(line, 17);
  Size three = measureText("a\nb\nc", font, kColumn, LineBreak::WordWrap);
  EXPECT_NEAR(three.height, 3 * line, 1);
  Size unboundedWidth = measureText(repeat("word ", 40), font, {0, 0}, LineBreak::WordWrap);
  EXPECT_EQ(unboundedWidth.height, line);
  EXPECT_GT(unboundedWidth.width, 300);
  // Hostile input measures without crashing: broken UTF-8, absurd sizes and constraints.
  EXPECT_GT(measureText("ab\xff\xfe\xc3 cd", font, kColumn, LineBreak::WordWrap).height, 0);
  EXPECT_GT(measureText("x", font.withSize(1e9f), {1e30f, 1e30f}, LineBreak::WordWrap).height, 0);
  EXPECT_EQ(measureText("x y", font, {NAN, -5}, LineBreak::WordWrap).height, line);
}

TEST(Text, CachedAnswerMatchesFreshAndBiggerFontIsBigger) {
  Font font = Font::boldSystemFont(17);
  const std::string title = "深圳今日天气晴朗，气温二十五度，适合出行";
  Size first = measureText(title, font, {290, 1000}, LineBreak::CharWrap);
  Size again = measureText(title, font, {290, 1000}, LineBreak::CharWrap);
  EXPECT_EQ(first, again);
  Size narrower = measureText(title, font, {100, 1000}, LineBreak::CharWrap);
  EXPECT_GT(narrower.height, first.height);
  Size bigger = measureText(title, font.withSize(30), {290, 1000}, LineBreak::CharWrap);
  EXPECT_GT(bigger.height, first.height);
}

TEST(Text, MeasuringOnSeveralThreadsAgrees) {
  const std::string text = repeat("多线程测量 text ", 20);
  Size expected = measureText(text, Font::systemFont(15), {200, 1000}, LineBreak::WordWrap);
  std::vector<Size> results(4);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < results.size(); ++i) {
    threads.emplace_back([&, i] {
      for (int k = 0; k < 20; ++k) {
        measureText(repeat("x", k + 1), Font::systemFont(15), {200, 1000}, LineBreak::WordWrap);
      }
      results[i] = measureText(text, Font::systemFont(15), {200, 1000}, LineBreak::WordWrap);
    });
  }
  for (auto& t : threads) t.join();
  for (const Size& s : results) EXPECT_EQ(s, expected);
}

// Measuring gives the size of the laid-out lines rounded up to whole points (the width within
// the constraint), for every text, font, width and limit, including widths that a line fills
// exactly and limits that cut lines off.
TEST(Text, CharWrapMeasuringMatchesTheLayout) {
  const std::string longChinese = repeat("深圳今日天气晴朗，气温二十五度，适合出行。", 30);
  const std::vector<std::string> texts = {
      "西安图书馆迎来新一代手机，相关话题登上热搜，业内人士解读背后原因",
      "新闻",
      "，。、【标题】（一）《书名》〔注〕！？：；",   // lines may start with punctuation
      "１２３４５６７８９０＃＄％＆＊＋－／＝＠［］｛｝～",
      longChinese,   // past the 1000-point cap
      "龥䶵乂一",   // rare and extension A ideographs
      "西安教育部门调整iOS 7应用大赛",   // Latin words: kerning, spaces
      "北京电影节推出4G网络套餐，记者现场直击，未来三年还将持续投入",
      "AVATAR office 上映 WAVE fiction 首日票房 Tokyo 2024 突破纪录 ",
      "Breaking news about the weather today",
      "深圳今日天气晴朗Tokyo",   // ending in Latin, at any width
      "今日要闻，第 861 期 Test ",
      "",
      "缺字\xe3\x90\x80与\xe9\xbf\xaf",   // ideographs no installed font draws
      "第一行\n第二行\n\n第四行",
      "全角空格\xe3\x80\x80之后\t制表",
      "ＡＢＣ全角字母",
      "Café 咖啡",
      "坏的\xff\xfe编码",
  };
  const std::vector<Font> fonts = {Font::boldSystemFont(17), Font::systemFont(14), Font::systemFont(12),
                                   Font::boldSystemFont(20), Font::named("DejaVu Serif", 16)};
  for (const Font& font : fonts) {
    const float advance = layOutText({"中", font, 0, 0, 0, LineBreak::CharWrap, TextAlign::Left}).size.width;
    ASSERT_GT(advance, 0);
    const std::vector<float> widths = {1, advance * 5, advance * 5 - 0.01f, advance * 5 + 0.01f, 97.3f, 150, 290, 1000};
    for (const std::string& text : texts) {
      for (float width : widths) {
        for (auto [maxHeight, maxLines] : {std::pair{0.f, 0}, {1000.f, 0}, {45.f, 0}, {1000.f, 2}, {5.f, 0}}) {
          SCOPED_TRACE(fmt::format("\"{}\" in {} at width {} within {} and {} lines", text, font.description(),
                                   width, maxHeight, maxLines));
          const Size laid = layOutText({text, font, width, maxHeight, maxLines, LineBreak::CharWrap,
                                        TextAlign::Left}).size;
          const Size expected = !text.empty() ? Size{std::min(std::ceil(laid.width), width), std::ceil(laid.height)} : Size{};
          EXPECT_EQ(measureText(text, font, {width, maxHeight}, LineBreak::CharWrap, maxLines), expected);
        }
      }
    }
  }
}

// A thread that prepared fonts draws in them once a helper has loaded them: its measuring and
// drawing give the sizes and pixels they gave in the fonts it had loaded itself. Only the
// preparing thread receives them, once.
TEST(Text, PreparedFontsMeasureAndDrawAlike) {
  const Font title = Font::boldSystemFont(17), small = Font::systemFont(12);
  const std::string text = "西安图书馆迎来新一代手机，相关话题登上热搜，业内人士解读背后原因";
  struct Result {
    Size laid, mixed;
    std::vector<uint8_t> pixels;
  };
  auto measureAndDraw = [&] {
    Result r;
    r.laid = layOutText({text, title, 290, 0, 0, LineBreak::CharWrap, TextAlign::Left}).size;
    r.mixed = layOutText({"Views 浏览 : 39753", small, 0, 0, 1, LineBreak::Clip, TextAlign::Left}).size;
    Surface surface(320, 160);
    {
      Canvas canvas(surface, 2);
      TextStyle wrapped;
      wrapped.font = title;
      wrapped.lineBreak = LineBreak::CharWrap;
      wrapped.numberOfLines = 0;
      canvas.drawText(text, {5, 5, 150, 50}, wrapped);
      TextStyle line;
      line.font = small;
      canvas.drawText("Views 浏览 : 39753", {5, 60, 150, 15}, line);
    }
    r.pixels.assign(surface.data(), surface.data() + static_cast<size_t>(surface.stride()) * surface.pixelHeight());
    return r;
  };
  std::thread([&] {
    const Result own = measureAndDraw();
    ASSERT_GT(own.laid.height, 0);
    ASSERT_TRUE(prepareText({small, title}));
    EXPECT_FALSE(prepareText({title}));
    std::thread([] { EXPECT_FALSE(usePreparedFonts(true)); }).join();   // not the preparing thread
    ASSERT_TRUE(usePreparedFonts(true));
    EXPECT_FALSE(usePreparedFonts(true));
    const Result prepared = measureAndDraw();
    EXPECT_EQ(prepared.laid, own.laid);
    EXPECT_EQ(prepared.mixed, own.mixed);
    EXPECT_TRUE(prepared.pixels == own.pixels);
  }).join();
}

TEST(Text, BreakTextCutsWherePangoAllowsALineBreak) {
  struct Case {
    const char* text;
    size_t maxPiece;
    std::vector<std::string> pieces;   // white space shown as "_"
  };
  const Case cases[] = {
      {"a b\tc", 100, {"a", "_", "b", "_", "c"}},
      {"\xE4\xB8\xAD\xE6\x96\x87\xE3\x80\x82", 100, {"\xE4\xB8\xAD", "\xE6\x96\x87\xE3\x80\x82"}},   // no break before 。
      {"hello-world", 100, {"hello-", "world"}},
      // Between ideographs a break may come before an opening quote and after a closing one.
      {"\xE8\xAF\xB4\xEF\xBC\x8C\xE2\x80\x9C\xE5\xA5\xBD\xE2\x80\x9D\xE4\xB8\x80", 100,
       {"\xE8\xAF\xB4\xEF\xBC\x8C", "\xE2\x80\x9C\xE5\xA5\xBD\xE2\x80\x9D", "\xE4\xB8\x80"}},
      {"say \xE2\x80\x9Chi\xE2\x80\x9D", 100, {"say", "_", "\xE2\x80\x9Chi\xE2\x80\x9D"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"\xE4\xB8\xAD\xE4\xB8\xAD", 4, {"\xE4\xB8\xAD", "\xE4\xB8\xAD"}},   // never inside a character
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const TextPiece& p : breakText(c.text, c.maxPiece)) got.push_back(p.space ? "_" : std::string(p.text));
    EXPECT_EQ(got, c.pieces) << c.text;
  }
}
