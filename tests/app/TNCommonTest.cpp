/*
 * Checks the TNCommon helpers and the feed cell's kind label with table-driven cases. Colours
 * split a hex value into channels over 255 and keep the given alpha. Label heights are measured
 * with character wrapping inside a 290 by 1000 box. Integer reading skips leading space, takes one
 * sign and saturates at the int range, and the kind label picks its text from that same reading.
 */
#include <gtest/gtest.h>

#include "common/TNCommon.h"
#include "gfx/Text.h"
#include "view/TNMainTableViewCell.h"

// The last case shows that bits above the low 24 are dropped. For example, 0x1E is 30, so red is
// 30/255 for both 0x1E2F3A and 0xAB1E2F3A.
TEST(TNCommon, ColorWithHexValueSplitsTheChannelsAndIgnoresHigherBits) {
  struct Case {
    uint32_t value;
    float r, g, b;
  } cases[] = {
      {0xFFFFFF, 1, 1, 1},
      {0x000000, 0, 0, 0},
      {0x1E2F3A, 30 / 255.f, 47 / 255.f, 58 / 255.f},
      {0xAB1E2F3A, 30 / 255.f, 47 / 255.f, 58 / 255.f},
  };
  for (const Case& c : cases) {
    gfx::Color color = TNCommon::colorWithHexValue(c.value, 0.25f);
    EXPECT_FLOAT_EQ(color.r, c.r) << std::hex << c.value;
    EXPECT_FLOAT_EQ(color.g, c.g) << std::hex << c.value;
    EXPECT_FLOAT_EQ(color.b, c.b) << std::hex << c.value;
    // Alpha is passed through unchanged for every value.
    EXPECT_FLOAT_EQ(color.a, 0.25f);
  }
}

TEST(TNCommon, LabelHeightWrapsByCharactersUpToOneThousandPoints) {
  const gfx::Font font = gfx::Font::boldSystemFont(17);
  // An absent text gives 0 without any measuring.
  EXPECT_EQ(TNCommon::getLabelHeight(std::nullopt, 290, font), 0);

  const float one = TNCommon::getLabelHeight(std::string("短标题"), 290, font);
  EXPECT_GT(one, 0);
  // Matching a direct measurement pins the box to 290 wide and 1000 tall with character wrapping.
  EXPECT_EQ(one, gfx::measureText("短标题", font, {290, 1000}, gfx::LineBreak::CharWrap).height);
  // A word longer than the width still wraps (characters, not words), so it takes more lines.
  const float wrapped = TNCommon::getLabelHeight(std::string(60, 'W'), 290, font);
  EXPECT_GE(wrapped, 2 * one);

  std::string tall;
  // 400 repeats make a text far taller than 1000 points, so the result sits at the cap. Above 900
  // shows it is capped, not cut short.
  for (int i = 0; i < 400; ++i) tall += "很长的标题文字";
  const float capped = TNCommon::getLabelHeight(tall, 290, font);
  EXPECT_LE(capped, 1000);
  EXPECT_GT(capped, 900);
}

TEST(TNCommon, IntValueReadsLeadingSpaceSignAndDigits) {
  struct Case {
    std::optional<std::string> text;
    int value;
  } cases[] = {
      {"1", 1},          {"0", 0},     {"", 0},         {"x1", 0},       {" 7", 7},
      {"\t\n-12abc", -12}, {"+3", 3},  {"- 3", 0},      {std::nullopt, 0}, {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  // Past the int range the reading saturates to INT_MAX or INT_MIN. "- 3" gives 0 because the sign
  // must touch the digits.
  for (const Case& c : cases) EXPECT_EQ(TNCommon::intValue(c.text), c.value) << c.text.value_or("(absent)");
}

TEST(TNMainTableViewCell, KindLabelFollowsTheIntegerReadingOfType) {
  struct Case {
    std::optional<std::string> type;
    const char* text;
  } cases[] = {
      {"1", "三毛新闻"}, {"0", "普通新闻"}, {"", "普通新闻"}, {"x1", "普通新闻"},   {" 7", "三元新闻"},
      {"2", "三元新闻"}, {"01", "三毛新闻"}, {"-1", "三元新闻"}, {std::nullopt, "普通新闻"},
  };
  // A reading of 0 (including empty, absent and unparsable text) gives 普通新闻. A reading of 1, "01"
  // too, gives 三毛新闻, and any other number gives 三元新闻.
  for (const Case& c : cases) EXPECT_EQ(TNMainTableViewCell::kindText(c.type), c.text) << c.type.value_or("(absent)");
}
