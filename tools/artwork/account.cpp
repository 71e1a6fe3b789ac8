// Draws the account screens' pictures at scale 1 and 2 and writes them as PNG files into the
// given folder: the user centre's row labels (each row's text is its picture), the sign-in
// header button, the customer-service button and the row separator; the sign-in form's
// buttons and the code button in its two states; the about page's emblem. Run once; the PNGs
// are kept in the repo:
//   taluno-artwork-account app/resources/images
#include <vector>

#include "Artwork.h"
#include "gfx/Canvas.h"
#include "gfx/Color.h"
#include "gfx/Font.h"

namespace {

using gfx::Canvas;
using gfx::Color;
using gfx::Point;
using gfx::Rect;

using namespace artwork;

const Color kBlue = Color::fromHex(0x4A90E2);
const Color kGreen = Color::fromHex(0x2EBD6B);

// A row label: an icon in the first 20 points, the text after it.
void rowText(Canvas& c, const char* text, float width, float height) {
  c.drawText(text, Rect(24, 0, width - 24, height), lineStyle(gfx::Font::systemFont(14), kText, gfx::TextAlign::Left));
}

void profitInfo(Canvas& c) {
  fillCircle(c, 10, 11, 9, kGold);
  fillCircle(c, 10, 11, 7.2f, kGoldDeep);
  c.drawText("¥", Rect(1, 2, 18, 18), lineStyle(gfx::Font::boldSystemFont(11), Color::fromHex(0x3A2606)));
  rowText(c, "我的收益", 90, 22);
}

// An open book.
void modelStyle(Canvas& c) {
  const Color page = Color::fromHex(0x7FB3F0);
  c.fillPolygon({{1, 6}, {9.5f, 8}, {9.5f, 21}, {1, 19}}, page);
  c.fillPolygon({{19, 6}, {10.5f, 8}, {10.5f, 21}, {19, 19}}, page.withAlpha(0.8f));
  for (float y : {11.0f, 14.0f, 17.0f}) {
    c.drawLine(Point{3, y - 1}, Point{8, y}, 1, kPage);
    c.drawLine(Point{17, y - 1}, Point{12, y}, 1, kPage);
  }
  rowText(c, "阅读模式", 90, 25);
}

// A waste bin.
void clearCache(Canvas& c) {
  const Color bin = Color::fromHex(0xB8BAC2);
  c.fillRoundedRect(Rect(2, 3, 16, 2), 1, bin);
  c.fillRoundedRect(Rect(7.5f, 1, 5, 2.5f), 1, bin);
  c.fillPolygon({{3.5f, 6}, {16.5f, 6}, {15, 19}, {5, 19}}, bin);
  for (float x : {7.5f, 10.0f, 12.5f}) c.drawLine(Point{x, 8.5f}, Point{x, 16.5f}, 1, kPage);
  rowText(c, "清除缓存", 90, 20);
}

void about(Canvas& c) {
  fillCircle(c, 10, 11.5f, 9, kBlue);
  c.drawText("i", Rect(1, 2.5f, 18, 18), lineStyle(gfx::Font::boldSystemFont(13), Color::white()));
  rowText(c, "关于", 60, 23);
}

// A power sign: a ring open at the top and a bar through the gap.
void loginOut(Canvas& c) {
  fillCircle(c, 10, 12.5f, 8.5f, kAccent);
  fillCircle(c, 10, 12.5f, 6.3f, kPage);
  c.fillRect(Rect(7, 2, 6, 7), kPage);
  c.fillRoundedRect(Rect(8.9f, 2.5f, 2.2f, 9.5f), 1.1f, kAccent);
  rowText(c, "退出", 60, 23);
}

// Signed out: an empty portrait and the invitation to sign in.
void headerButton(Canvas& c) {
  fillCircle(c, 36, 38, 33, Color::fromHex(0x3A3B42));
  fillCircle(c, 36, 38, 30, kPanel);
  fillCircle(c, 36, 30, 11, kMuted);
  c.save();
  c.clipRounded(Rect(6, 8, 60, 60), 30);
  fillCircle(c, 36, 63, 20, kMuted);
  c.restore();
  c.fillRoundedRect(Rect(4, 80, 64, 22), 11, kAccent);
  c.drawText("点击登录", Rect(4, 80, 64, 22), lineStyle(gfx::Font::boldSystemFont(12), Color::white()));
}

// The customer-service call: a handset in a green pill.
void servicePhone(Canvas& c) {
  c.fillRoundedRect(Rect(0.5f, 0.5f, 100, 30), 15, kPanel);
  c.strokeRoundedRect(Rect(0.5f, 0.5f, 100, 30), 15, 1, kGreen.withAlpha(0.8f));
  fillCircle(c, 16, 15.5f, 10, kGreen);
  c.fillRoundedRect(Rect(12.5f, 8.5f, 7, 14), 1.8f, Color::white());
  c.fillRect(Rect(13.7f, 10.3f, 4.6f, 9), kGreen);
  c.drawText("客服电话", Rect(30, 0, 66, 31), lineStyle(gfx::Font::boldSystemFont(13), kText));
}

void separator(Canvas& c) {
  c.fillRect(Rect(0, 0, 200, 0.75f), Color::fromHex(0x0E0F12));
  c.fillRect(Rect(0, 0.75f, 200, 0.75f), Color::fromHex(0x2E2F36));
}

void plate(Canvas& c, float w, float h, Color top, Color bottom) {
  c.save();
  c.clipRounded(Rect(0, 0, w, h), 5);
  fillGradient(c, Rect(0, 0, w, h), top, bottom);
  c.restore();
}

std::vector<Artwork> artworks() {
  return {
      {"profitInfo", 90, 22, profitInfo},
      {"modelStyle", 90, 25, modelStyle},
      {"clear_Cache", 90, 20, clearCache},
      {"about", 60, 23, about},
      {"loginOut", 60, 23, loginOut},
      {"headerBtn", 72, 105, headerButton},
      {"kefuphone", 101, 31, servicePhone},
      {"cellSeperate", 200, 1.5f, separator},
      {"getCode_Normal", 65, 30, [](Canvas& c) { plate(c, 65, 30, kGold, kGoldDeep); }},
      {"getCode_Select", 65, 30, [](Canvas& c) { plate(c, 65, 30, Color::fromHex(0x6A6B72), Color::fromHex(0x4A4B52)); }},
      {"loginBtn", 170, 32, [](Canvas& c) { plate(c, 170, 32, Color::fromHex(0xF0604F), Color::fromHex(0xC8372A)); }},
      {"registerBtn", 170, 32, [](Canvas& c) { plate(c, 170, 32, kGold, kGoldDeep); }},
      {"aboutLogo", 80, 80,
       [](Canvas& c) {
         c.fillRoundedRect(Rect(0, 0, 80, 80), 18, kAccent);
         c.drawText("新", Rect(0, 4, 80, 58), lineStyle(gfx::Font::boldSystemFont(40), Color::white()));
         c.drawText("TALUNO", Rect(0, 56, 80, 16), lineStyle(gfx::Font::boldSystemFont(11), kText.withAlpha(0.85f)));
       }},
  };
}

}  // namespace

int main(int argc, char** argv) { return artwork::writeAll(argc, argv, artworks()); }
