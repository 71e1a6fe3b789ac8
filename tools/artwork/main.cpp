// Draws the app's own pictures (bar buttons, logo, placeholder, banners) at scale 1 and 2 and
// writes them as PNG files into the given folder. Run once; the PNGs are kept in the repo:
//   taluno-artwork app/resources/images
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "Artwork.h"
#include "gfx/Canvas.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Text.h"

namespace {

using gfx::Canvas;
using gfx::Color;
using gfx::Rect;

using namespace artwork;

const Color kBar = Color::fromHex(0x323337);

// A disc as a fully rounded square (the committed pictures were drawn so; fillCircle's
// ellipse comes out a few pixels different).
void circle(Canvas& c, float cx, float cy, float radius, Color color) {
  c.fillRoundedRect(Rect(cx - radius, cy - radius, radius * 2, radius * 2), radius, color);
}

// Three 2.5-point bars at y 2.5, 7.25 and 12 leave equal 2.25-point gaps and end at 14.5, inside
// the 17-point height.
void menuIcon(Canvas& c) {
  for (float y : {2.5f, 7.25f, 12.0f}) c.fillRoundedRect(Rect(1, y, 16, 2.5f), 1.25f, kText);
}

// The inner disc is 0.8 of the outer one (6.8 of 8.5), leaving a 1.7-point gold rim around the
// darker face.
void profitIcon(Canvas& c) {
  circle(c, 9, 8.5f, 8.5f, kGold);
  circle(c, 9, 8.5f, 6.8f, Color::fromHex(0xE09A1C));
  c.drawText("¥", Rect(0, 0, 18, 17), lineStyle(gfx::Font::boldSystemFont(11), Color::fromHex(0x2A1C05)));
}

// The badge is 18 points wide and the wordmark starts 5 points after it at x 23; 23 + 72 reaches
// the 95-point picture width.
void logo(Canvas& c) {
  c.fillRoundedRect(Rect(0, 0, 18, 18), 4, kAccent);
  c.drawText("新", Rect(0, 0, 18, 18), lineStyle(gfx::Font::boldSystemFont(12), Color::white()));
  c.drawText("TALUNO", Rect(23, 0, 72, 18),
             lineStyle(gfx::Font::boldSystemFont(16), Color::white(), gfx::TextAlign::Left));
}

void placeholder(Canvas& c) {
  fillGradient(c, Rect(0, 0, 290, 145), Color::fromHex(0x2C2D33), Color::fromHex(0x222328));
  // A framed "picture" sign: frame, sun and two hills made of rounded plates.
  Rect frame(120, 42, 50, 38);
  // The frame spans x 120 to 170 and y 42 to 80; the sun and both hills lie inside it, and the
  // text band starts below it at y 88.
  c.strokeRoundedRect(frame, 5, 2, Color::fromHex(0x4A4B52));
  circle(c, 133, 53, 4, Color::fromHex(0x4A4B52));
  c.fillRoundedRect(Rect(126, 64, 22, 12), 3, Color::fromHex(0x44454C));
  c.fillRoundedRect(Rect(140, 60, 24, 16), 3, Color::fromHex(0x3C3D44));
  c.drawText("TALUNO", Rect(0, 88, 290, 18), lineStyle(gfx::Font::boldSystemFont(13), Color::fromHex(0x55565D)));
}

void backButton(Canvas& c) {
  c.fillRoundedRect(Rect(0, 0, 23, 18.5f), 4, Color::fromHex(0x3A3B41));
  // Inset by half the 1-point line, with a radius 0.5 smaller, so the stroke's outer edge meets
  // the fill's edges at 0 and 23.
  c.strokeRoundedRect(Rect(0.5f, 0.5f, 22, 17.5f), 3.5f, 1, Color::fromHex(0x57585F));
  c.drawText("‹", Rect(1, 0, 8, 17), lineStyle(gfx::Font::boldSystemFont(15), kText));
}

void plainButton(Canvas& c) {
  fillGradient(c, Rect(0, 0, 23, 18), Color::fromHex(0xF1F1F3), Color::fromHex(0xCFCFD3));
  c.strokeRoundedRect(Rect(0.5f, 0.5f, 22, 17), 3.5f, 1, Color::fromHex(0x9A9BA0));
}

void banner(Canvas& c, Color top, Color bottom, const char* title, const char* line, Color mark) {
  fillGradient(c, Rect(0, 0, 320, 160), top, bottom);
  // The discs hug the right edge; the one at x 292 with radius 30 reaches 322 and is cut off by
  // the 320-point width.
  circle(c, 268, 58, 46, mark.withAlpha(0.18f));
  circle(c, 292, 112, 30, mark.withAlpha(0.12f));
  circle(c, 250, 120, 14, mark.withAlpha(0.25f));
  // The 4-point bar runs from y 52 to 104, beside both text lines (the title from 50 to 80, the
  // second line from 82 to 104).
  c.fillRoundedRect(Rect(24, 52, 4, 52), 2, mark);
  c.drawText(title, Rect(40, 50, 240, 30),
             lineStyle(gfx::Font::boldSystemFont(24), Color::white(), gfx::TextAlign::Left));
  c.drawText(line, Rect(40, 82, 240, 22), lineStyle(gfx::Font::systemFont(14), kText.withAlpha(0.75f), gfx::TextAlign::Left));
}

// Each entry's name becomes its file name, and its size must cover what its function draws, since
// the surface is sized from it.
std::vector<Artwork> artworks() {
  return {
      {"leftBtn", 18, 17, menuIcon},
      {"profitBtn", 18, 17, profitIcon},
      {"TALUNO_LOGO", 95, 18, logo},
      {"290X145", 290, 145, placeholder},
      {"contextBack", 23, 18.5f, backButton},
      {"contextButton", 23, 18, plainButton},
      {"profit", 320, 160,
       [](Canvas& c) { banner(c, Color::fromHex(0x3A2C12), kPage, "我的收益", "阅读新闻 · 轻松赚取收益", kGold); }},
      {"titleImg", 320, 160,
       [](Canvas& c) { banner(c, Color::fromHex(0x4A1F1B), kPage, "TALUNO 新闻", "每天三分钟 · 读懂身边事", kAccent); }},
      {"navViewBg", 320, 160,
       [](Canvas& c) { banner(c, Color::fromHex(0x1D2B40), kBar, "每日精选", "编辑推荐 · 热门资讯", Color::fromHex(0x4A90E2)); }},
  };
}

}  // namespace

int main(int argc, char** argv) { return artwork::writeAll(argc, argv, artworks()); }
