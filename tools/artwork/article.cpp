// Draws the article screen's and the comment list's pictures (the comment bar's field border,
// comment and share buttons, the floating back button, the list's signed-out and empty
// pictures, its field and send button) at scale 1 and 2 and writes them as PNG files into the
// given folder. Run once; the PNGs are kept in the repo:
//   taluno-artwork-article app/resources/images
// The comment list is the right drawer, so only its left 200 points are ever seen.
#include <vector>

#include "Artwork.h"

namespace {

using gfx::Canvas;
using gfx::Color;
using gfx::Point;
using gfx::Rect;

using namespace artwork;

const Color kLine = Color::fromHex(0x4A4B52);
const Color kBlue = Color::fromHex(0x6FA3D8);

// A speech bubble with its tail at the lower left.
void bubble(Canvas& c, const Rect& r, float radius, Color color) {
  c.fillRoundedRect(r, radius, color);
  const float x = r.x() + r.width() * 0.22f, y = r.maxY() - 0.5f;
  c.fillPolygon({{x, y}, {x + r.width() * 0.2f, y}, {x - r.width() * 0.06f, y + r.height() * 0.32f}}, color);
}

// The comment bar's field: a light well for the field's dark text, leaving the lower 8 points
// clear, so that the 40-point picture laid 7 points into the 44-point bar shows the well in the
// bar's middle. The field draws its text from its left edge: the well's corners stay small.
void fieldBorder(Canvas& c) {
  c.fillRoundedRect(Rect(0, 0, 230, 30), 3, Color::fromHex(0xF2F2F4));
  c.strokeRoundedRect(Rect(0.5f, 0.5f, 229, 29), 3, 1, Color::fromHex(0xB8B9BE));
}

// Comment: a bubble with three dots.
void commentIcon(Canvas& c) {
  bubble(c, Rect(1, 0.5f, 28.5f, 13), 4, kText);
  for (float x : {9.0f, 15.25f, 21.5f}) fillCircle(c, x, 7, 1.6f, Color::black());
}

// Share: an arrow leaving an open tray.
void shareIcon(Canvas& c) {
  c.drawLine(Point{3, 9}, Point{3, 18.5f}, 1.8f, kText);
  c.drawLine(Point{3, 18.5f}, Point{22, 18.5f}, 1.8f, kText);
  c.drawLine(Point{22, 18.5f}, Point{22, 9}, 1.8f, kText);
  c.drawLine(Point{12.5f, 14}, Point{12.5f, 2.5f}, 1.8f, kText);
  c.fillPolygon({{12.5f, 0.5f}, {17.5f, 6}, {7.5f, 6}}, kText);
}

// The floating back button: a dark translucent disc with a left chevron.
void floatingBack(Canvas& c) {
  fillCircle(c, 32.5f, 33.5f, 27, Color::black().withAlpha(0.35f));
  fillCircle(c, 32.5f, 32.5f, 26, Color::fromHex(0x323337).withAlpha(0.92f));
  c.strokeRoundedRect(Rect(6.5f, 6.5f, 52, 52), 26, 1.5f, kLine);
  c.drawLine(Point{37, 21}, Point{26, 32.5f}, 4, kText);
  c.drawLine(Point{26, 32.5f}, Point{37, 44}, 4, kText);
}

// Signed out: two bubbles over a dark page and the invitation to sign in. The short screen
// shows the middle 480 points, so everything sits between y 60 and 500.
void signedOutBackground(Canvas& c) {
  c.fillRect(Rect(0, 0, 200, 568), Color::fromHex(0x18191D));
  fillCircle(c, 100, 215, 78, kBlue.withAlpha(0.05f));
  fillCircle(c, 100, 215, 58, kBlue.withAlpha(0.07f));
  bubble(c, Rect(52, 176, 66, 44), 12, kLine);
  bubble(c, Rect(84, 204, 66, 44), 12, kBlue);
  for (float x : {103.0f, 117.0f, 131.0f}) fillCircle(c, x, 226, 3, Color::white());
  c.drawText("登录后参与评论", Rect(0, 300, 200, 24), lineStyle(gfx::Font::boldSystemFont(17), kText));
  c.drawText("看看大家怎么说", Rect(0, 328, 200, 18), lineStyle(gfx::Font::systemFont(12), kMuted));
  c.fillRoundedRect(Rect(70, 366, 60, 1), 0.5f, kBlue.withAlpha(0.5f));
  c.drawText("请先在个人中心登录", Rect(0, 378, 200, 20), lineStyle(gfx::Font::systemFont(13), kBlue));
}

// No comments yet: an empty bubble.
void emptyList(Canvas& c) {
  bubble(c, Rect(44, 18, 72, 56), 14, kPanel);
  c.strokeRoundedRect(Rect(44, 18, 72, 56), 14, 1.5f, kLine);
  for (float y : {36.0f, 50.0f}) c.fillRoundedRect(Rect(58, y, 44, 5), 2.5f, kLine);
  c.drawText("暂无评论", Rect(0, 112, 160, 22), lineStyle(gfx::Font::boldSystemFont(15), kText));
  c.drawText("快来发表第一条评论吧", Rect(0, 136, 160, 18), lineStyle(gfx::Font::systemFont(12), kMuted));
}

// The list's own field: a rounded well.
void listField(Canvas& c) {
  c.fillRoundedRect(Rect(0.5f, 0.5f, 131, 29), 5, Color::fromHex(0x1B1C20));
  c.strokeRoundedRect(Rect(0.5f, 0.5f, 131, 29), 5, 1, kLine);
}

// The list's send control.
void sendButton(Canvas& c) { c.fillRoundedRect(Rect(0, 0, 44, 30), 5, kAccent); }

std::vector<Artwork> artworks() {
  return {
      {"contextBorder", 230, 40, fieldBorder},
      {"context", 30.5f, 17.5f, commentIcon},
      {"contextShare", 25, 20, shareIcon},
      {"detail_Back", 65, 65, floatingBack},
      {"commentLoginBg", 200, 568, signedOutBackground},
      {"commentEmpty", 160, 170, emptyList},
      {"commentFieldBg", 132, 30, listField},
      {"commentSend", 44, 30, sendButton},
  };
}

}  // namespace

int main(int argc, char** argv) { return artwork::writeAll(argc, argv, artworks()); }
