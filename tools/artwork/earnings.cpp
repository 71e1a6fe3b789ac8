// Draws the earnings screen's pictures (signed-out background, empty list, paid mark, waiting
// clock) at scale 1 and 2 and writes them as PNG files into the given folder. Run once; the
// PNGs are kept in the repo:
//   taluno-artwork-earnings app/resources/images
// The screen is the right drawer, so only its left 200 points are ever seen.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "Artwork.h"

namespace {

using gfx::Canvas;
using gfx::Color;
using gfx::Point;
using gfx::Rect;

using namespace artwork;

const Color kLine = Color::fromHex(0x3A3B42);
const Color kGreen = Color::fromHex(0x12B83A);
const Color kAmber = Color::fromHex(0xE0A030);

void coin(Canvas& c, float cx, float cy, float radius) {
  fillCircle(c, cx + 2, cy + 3, radius, Color::black().withAlpha(0.35f));
  fillCircle(c, cx, cy, radius, kGold);
  fillCircle(c, cx, cy, radius * 0.8f, kGoldDeep);
  c.drawText("¥", Rect(cx - radius, cy - radius, radius * 2, radius * 2),
             lineStyle(gfx::Font::boldSystemFont(radius * 1.05f), Color::fromHex(0x3A2606)));
}

// Signed out: coins over a dark page and the invitation to sign in. The short screen shows
// the middle 480 points, so everything sits between y 60 and 500.
void signedOutBackground(Canvas& c) {
  fillGradient(c, Rect(0, 0, 200, 568), Color::fromHex(0x24252B), Color::fromHex(0x141518));
  fillCircle(c, 100, 215, 78, kGold.withAlpha(0.06f));
  fillCircle(c, 100, 215, 58, kGold.withAlpha(0.08f));
  coin(c, 78, 228, 22);
  coin(c, 118, 204, 30);
  fillCircle(c, 58, 176, 3, kGold.withAlpha(0.6f));
  fillCircle(c, 150, 250, 2.5f, kGold.withAlpha(0.5f));
  fillCircle(c, 146, 168, 2, kGold.withAlpha(0.4f));
  c.drawText("登录后查看收益", Rect(0, 300, 200, 24), lineStyle(gfx::Font::boldSystemFont(17), kText));
  c.drawText("阅读新闻 · 轻松赚取收益", Rect(0, 328, 200, 18), lineStyle(gfx::Font::systemFont(12), kMuted));
  c.fillRoundedRect(Rect(70, 366, 60, 1), 0.5f, kGold.withAlpha(0.5f));
  c.drawText("请先在个人中心登录", Rect(0, 378, 200, 20), lineStyle(gfx::Font::systemFont(13), kGold));
}

// No entries yet: an empty ledger page.
void emptyList(Canvas& c) {
  c.fillRoundedRect(Rect(44, 12, 72, 88), 8, kPanel);
  c.strokeRoundedRect(Rect(44, 12, 72, 88), 8, 1.5f, kLine);
  for (float y : {34.0f, 50.0f, 66.0f}) {
    c.fillRoundedRect(Rect(56, y, 30, 5), 2.5f, kLine);
    c.fillRoundedRect(Rect(92, y, 12, 5), 2.5f, kLine);
  }
  fillCircle(c, 112, 92, 16, kPage);
  fillCircle(c, 112, 92, 13, kGold.withAlpha(0.9f));
  c.drawText("¥", Rect(99, 79, 26, 26), lineStyle(gfx::Font::boldSystemFont(14), Color::fromHex(0x3A2606)));
  c.drawText("暂无收益记录", Rect(0, 120, 160, 22), lineStyle(gfx::Font::boldSystemFont(15), kText));
  c.drawText("阅读新闻即可获得收益", Rect(0, 144, 160, 18), lineStyle(gfx::Font::systemFont(12), kMuted));
}

// Paid out: a green disc with a tick.
void paidMark(Canvas& c) {
  fillCircle(c, 8, 8, 7.5f, kGreen);
  c.drawLine(Point{4.3f, 8.2f}, Point{7.0f, 10.8f}, 1.8f, Color::white());
  c.drawLine(Point{7.0f, 10.8f}, Point{11.8f, 5.4f}, 1.8f, Color::white());
}

// Not yet paid out: an amber clock face.
void waitingClock(Canvas& c) {
  fillCircle(c, 8, 8, 7.5f, kAmber);
  fillCircle(c, 8, 8, 6.0f, kPage);
  c.drawLine(Point{8, 8}, Point{8, 4}, 1.5f, kAmber);
  c.drawLine(Point{8, 8}, Point{11, 9.5f}, 1.5f, kAmber);
  fillCircle(c, 8, 8, 1.2f, kAmber);
}

std::vector<Artwork> artworks() {
  return {
      {"profitLoginBg", 200, 568, signedOutBackground},
      {"profitEmpty", 160, 170, emptyList},
      {"profitMark", 16, 16, paidMark},
      {"profitClock", 16, 16, waitingClock},
  };
}

}  // namespace

int main(int argc, char** argv) { return artwork::writeAll(argc, argv, artworks()); }
