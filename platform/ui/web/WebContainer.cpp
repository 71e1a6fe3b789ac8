/*
 * Serves as litehtml's document container, the callbacks through which it measures, draws and
 * queries its host. Font handles are addresses of WebFont objects owned by fonts_, and device
 * contexts are gfx::Canvas addresses. Picture addresses requested during layout are queued until
 * takeNewPictures hands them out. Clip calls save and restore the canvas set by beginDrawing, and
 * endDrawing undoes any left open. Style sheet imports and text pieces are capped by counters kept
 * for the container's lifetime.
 */
#include "ui/web/WebContainer.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "gfx/Canvas.h"
#include "net/UrlResolver.h"
#include "ui/web/WebFonts.h"

namespace ui::web {

namespace {

// Channels go from 0–255 to 0–1; for example, 255 becomes 1.0 and 51 becomes 0.2.
gfx::Color colorOf(const litehtml::web_color& c) {
  return gfx::Color::fromRGBA(c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, c.alpha / 255.0f);
}

gfx::Rect rectOf(const litehtml::position& p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.width), static_cast<float>(p.height)};
}

// The drawing callbacks rely on hdc holding a gfx::Canvas address.
gfx::Canvas& canvasOf(litehtml::uint_ptr hdc) { return *reinterpret_cast<gfx::Canvas*>(hdc); }

// A side is drawn only with positive width, a drawing style, and some opacity.
bool visible(const litehtml::border& b) {
  return b.width > 0 && b.style != litehtml::border_style_none && b.style != litehtml::border_style_hidden &&
         b.color.alpha > 0;
}

bool sameColor(const litehtml::web_color& a, const litehtml::web_color& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

}  // namespace

// Relative addresses resolve against the page address until set_base_url replaces the base.
WebContainer::WebContainer(std::string pageUrl) : pageUrl_(std::move(pageUrl)), baseUrl_(pageUrl_) {}

WebContainer::~WebContainer() = default;

std::optional<std::string> WebContainer::resolve(const std::string& reference) const {
  return net::resolveUrl(baseUrl_, reference);
}

// The queue is emptied as it is returned, so each address is handed out once.
std::vector<std::string> WebContainer::takeNewPictures() { return std::exchange(newPictures_, {}); }

litehtml::uint_ptr WebContainer::create_font(const char* faceName, int size, int weight, litehtml::font_style style,
                                             unsigned int decoration, litehtml::font_metrics* fm) {
  auto font = std::make_unique<WebFont>();
  // A missing face becomes "", and sizes are clamped to 1–1000, so 0 gives 1 and 5000 gives 1000.
  font->font = webFont(faceName ? faceName : "", static_cast<float>(std::clamp(size, 1, 1000)), weight,
                       style == litehtml::fontStyleItalic);
  font->metrics = gfx::fontMetrics(font->font);
  font->decoration = decoration;
  if (fm) {
    fm->ascent = static_cast<int>(std::lround(font->metrics.ascent));
    fm->descent = static_cast<int>(std::lround(font->metrics.descent));
    // Height is the sum of the rounded parts, so the line box matches where draw_text puts the
    // baseline.
    fm->height = fm->ascent + fm->descent;
    fm->x_height = static_cast<int>(std::lround(font->metrics.xHeight));
    fm->draw_spaces = decoration != 0;
  }
  fonts_.push_back(std::move(font));
  // fonts_ owns the font. The returned handle stays valid until delete_font erases it.
  return reinterpret_cast<litehtml::uint_ptr>(fonts_.back().get());
}

void WebContainer::delete_font(litehtml::uint_ptr hFont) {
  auto* font = reinterpret_cast<WebFont*>(hFont);
  // A handle not in fonts_ leaves it unchanged.
  std::erase_if(fonts_, [font](const auto& f) { return f.get() == font; });
}

int WebContainer::text_width(const char* text, litehtml::uint_ptr hFont) {
  const auto* font = reinterpret_cast<const WebFont*>(hFont);
  if (!font || !text) return 0;
  return static_cast<int>(std::lround(gfx::textWidth(text, font->font)));
}

void WebContainer::draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr hFont,
                             litehtml::web_color color, const litehtml::position& pos) {
  const auto* font = reinterpret_cast<const WebFont*>(hFont);
  if (!font || !text) return;
  gfx::Canvas& canvas = canvasOf(hdc);
  gfx::Color c = colorOf(color);
  // The baseline uses the same rounded ascent that create_font reported.
  float baseline = static_cast<float>(pos.y) + std::round(font->metrics.ascent);
  float x = static_cast<float>(pos.x);
  canvas.drawTextLine(text, {x, baseline}, font->font, c);
  if (!font->decoration) return;
  float size = font->font.size;
  // Line thickness is a sixteenth of the font size, at least 1: 16 gives 1, 32 gives 2. An
  // underline sits a tenth of the size below the baseline, at least 1; strike-through sits at half
  // the x-height above it; an overline sits at the box's top.
  float thickness = std::max(1.0f, size / 16);
  float right = x + static_cast<float>(pos.width);
  auto line = [&](float y) { canvas.fillRect({x, y, right - x, thickness}, c); };
  if (font->decoration & litehtml::font_decoration_underline) line(baseline + std::max(1.0f, size / 10));
  if (font->decoration & litehtml::font_decoration_linethrough) line(baseline - font->metrics.xHeight / 2);
  if (font->decoration & litehtml::font_decoration_overline) line(static_cast<float>(pos.y));
}

// 96 px per 72 pt: 12 pt gives 16, and 10 pt gives 13.33, rounded to 13.
int WebContainer::pt_to_px(int pt) const { return static_cast<int>(std::lround(pt * 96.0 / 72.0)); }

void WebContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
  gfx::Canvas& canvas = canvasOf(hdc);
  gfx::Rect box = rectOf(marker.pos);
  gfx::Color c = colorOf(marker.color);
  switch (marker.marker_type) {
    case litehtml::list_style_type_circle:
      // Circles are stroked 1 wide with a radius of half the box width. Every type not listed is
      // drawn as a filled ellipse.
      canvas.strokeRoundedRect(box, box.width() / 2, 1, c);
      break;
    case litehtml::list_style_type_square:
      canvas.fillRect(box, c);
      break;
    default:
      canvas.fillEllipse(box, c);
      break;
  }
}

std::optional<std::string> WebContainer::pictureAddress(const char* src) const {
  // A null or empty src yields no address, so nothing is loaded or looked up.
  if (!src || !*src) return std::nullopt;
  return resolve(src);
}

void WebContainer::load_image(const char* src, const char*, bool) {
  std::optional<std::string> address = pictureAddress(src);
  // The address is queued only when pictures_.request returns true.
  if (address && pictures_.request(*address)) newPictures_.push_back(*address);
}

void WebContainer::get_image_size(const char* src, const char*, litehtml::size& sz) {
  sz.width = sz.height = 0;
  std::optional<std::string> address = pictureAddress(src);
  const WebPicture* picture = address ? pictures_.find(*address) : nullptr;
  // Until its picture is shown, an image reports 0 × 0.
  if (!picture || picture->state != WebPicture::State::Shown) return;
  sz.width = static_cast<int>(std::lround(picture->natural.width));
  sz.height = static_cast<int>(std::lround(picture->natural.height));
}

void WebContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
  gfx::Canvas& canvas = canvasOf(hdc);
  gfx::Rect clip = rectOf(bg.clip_box);
  // Only the top-left radius is read; it is used for every corner.
  float radius = static_cast<float>(bg.border_radius.top_left_x);
  if (bg.color.alpha > 0) {
    if (radius > 0) canvas.fillRoundedRect(rectOf(bg.border_box).intersection(clip), radius, colorOf(bg.color));
    else canvas.fillRect(clip, colorOf(bg.color));
  }
  if (bg.image.empty() || bg.image_size.width <= 0 || bg.image_size.height <= 0) return;
  std::optional<std::string> address = pictureAddress(bg.image.c_str());
  if (!address) return;
  gfx::Rect dest(static_cast<float>(bg.position_x), static_cast<float>(bg.position_y),
                 static_cast<float>(bg.image_size.width), static_cast<float>(bg.image_size.height));
  float scale = canvas.contentScale();
  // Beyond the decoder's largest side the picture is drawn filtered, not copied at that size.
  auto pixels = [scale](float points) {
    // For example, 300 points at content scale 2 become 600 pixels.
    return static_cast<int>(std::clamp(std::round(points * scale), 0.0f, float(gfx::Image::kMaxDecodeSide + 1)));
  };
  gfx::ImagePtr image = pictures_.drawable(*address, pixels(dest.width()), pixels(dest.height()), scale);
  if (!image) return;
  // The clip is saved and restored around the image, so it does not reach later drawing.
  canvas.save();
  if (radius > 0) canvas.clipRounded(clip, radius);
  else canvas.clip(clip);
  canvas.drawImage(*image, dest);
  canvas.restore();
}

void WebContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                const litehtml::position& draw_pos, bool) {
  gfx::Canvas& canvas = canvasOf(hdc);
  gfx::Rect box = rectOf(draw_pos);
  const litehtml::border& t = borders.top;
  float radius = static_cast<float>(borders.radius.top_left_x);
  // A single stroke is used only when all four sides are visible with one width and one color, and
  // a radius is set.
  bool uniform = visible(t) && t.width == borders.left.width && t.width == borders.right.width &&
                 t.width == borders.bottom.width && sameColor(t.color, borders.left.color) &&
                 sameColor(t.color, borders.right.color) && sameColor(t.color, borders.bottom.color) && visible(borders.left) && visible(borders.right) &&
                 visible(borders.bottom);
  if (uniform && radius > 0) {
    canvas.strokeRoundedRect(box, radius, static_cast<float>(t.width), colorOf(t.color));
    return;
  }
  // Sides of their own: filled, and with rounded corners cut by the box's rounded edge.
  canvas.save();
  // Each visible side is filled as a full-length strip, so adjacent sides overlap at the corners.
  // The rounded clip trims them to the box's curve.
  if (radius > 0) canvas.clipRounded(box, radius);
  auto w = [](const litehtml::border& b) { return static_cast<float>(b.width); };
  if (visible(borders.top)) canvas.fillRect({box.x(), box.y(), box.width(), w(borders.top)}, colorOf(borders.top.color));
  if (visible(borders.bottom))
    canvas.fillRect({box.x(), box.maxY() - w(borders.bottom), box.width(), w(borders.bottom)}, colorOf(borders.bottom.color));
  if (visible(borders.left))
    canvas.fillRect({box.x(), box.y(), w(borders.left), box.height()}, colorOf(borders.left.color));
  if (visible(borders.right))
    canvas.fillRect({box.maxX() - w(borders.right), box.y(), w(borders.right), box.height()}, colorOf(borders.right.color));
  canvas.restore();
}

void WebContainer::set_base_url(const char* base_url) {
  if (!base_url || !*base_url) return;
  // The base resolves against the page address, not the current base. An address that does not
  // resolve keeps the previous base.
  if (auto resolved = net::resolveUrl(pageUrl_, base_url)) baseUrl_ = *resolved;
}

void WebContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
  gchar* out = nullptr;
  if (tt == litehtml::text_transform_uppercase) out = g_utf8_strup(text.c_str(), static_cast<gssize>(text.size()));
  if (tt == litehtml::text_transform_lowercase) out = g_utf8_strdown(text.c_str(), static_cast<gssize>(text.size()));
  // Capitalize changes only the first code point of the string. When that code point is not valid
  // UTF-8, the text is left as it is.
  if (tt == litehtml::text_transform_capitalize && !text.empty()) {
    gunichar first = g_utf8_get_char_validated(text.c_str(), static_cast<gssize>(text.size()));
    if (first != static_cast<gunichar>(-1) && first != static_cast<gunichar>(-2)) {
      // Six bytes hold the longest sequence g_unichar_to_utf8 writes.
      char upper[6];
      int len = g_unichar_to_utf8(g_unichar_toupper(first), upper);
      // The upper-case form may differ in byte length, so the first character's byte span is
      // replaced whole.
      text.replace(0, static_cast<size_t>(g_utf8_next_char(text.c_str()) - text.c_str()), upper, len);
    }
  }
  if (out) {
    text = out;
    // The glib result is a new allocation, copied into text and then freed.
    g_free(out);
  }
}

void WebContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) {
  // No loader, the sheet cap reached, or an empty address leaves text untouched.
  if (!styles_ || styleSheets_ >= kMaxStyleSheets || url.empty()) return;
  std::optional<std::string> address = net::resolveUrl(baseurl.empty() ? baseUrl_ : baseurl, url);
  if (!address) return;
  // A fetch that fails still counts toward the cap.
  ++styleSheets_;
  if (std::optional<std::string> sheet = styles_(*address)) {
    text = std::move(*sheet);
    baseurl = *address;   // addresses inside the sheet are its own
  }
}

void WebContainer::beginDrawing(gfx::Canvas& canvas) {
  canvas_ = &canvas;
  // Clip depth starts from zero for each drawing pass.
  clipDepth_ = 0;
}

void WebContainer::endDrawing() {
  // Any clips litehtml left open are undone, so the canvas returns to its state before drawing.
  if (canvas_)
    for (; clipDepth_ > 0; --clipDepth_) canvas_->restore();
  canvas_ = nullptr;
}

void WebContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses& radius, bool, bool) {
  // A clip outside beginDrawing and endDrawing is ignored, and so is its matching del_clip,
  // because clipDepth_ stays zero.
  if (!canvas_) return;
  canvas_->save();
  ++clipDepth_;
  float r = static_cast<float>(radius.top_left_x);
  if (r > 0) canvas_->clipRounded(rectOf(pos), r);
  else canvas_->clip(rectOf(pos));
}

void WebContainer::del_clip() {
  if (!canvas_ || clipDepth_ == 0) return;
  canvas_->restore();
  --clipDepth_;
}

void WebContainer::get_client_rect(litehtml::position& client) const {
  // The viewport's fractional sizes are truncated: 320.7 gives 320.
  client = {0, 0, static_cast<int>(viewport_.width), static_cast<int>(viewport_.height)};
}

void WebContainer::get_media_features(litehtml::media_features& media) const {
  media.type = litehtml::media_type_screen;
  media.width = media.device_width = static_cast<int>(viewport_.width);
  media.height = media.device_height = static_cast<int>(viewport_.height);
  // Fixed values describe a colour screen at 96 dpi, whatever the device.
  media.color = 8;
  media.monochrome = 0;
  media.color_index = 256;
  media.resolution = 96;
}

void WebContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
  // The language is fixed and does not come from the page.
  language = "zh";
  culture = "zh-CN";
}

void WebContainer::split_text(const char* text, const std::function<void(const char*)>& on_word,
                              const std::function<void(const char*)>& on_space) {
  if (!text) return;
  std::string piece;
  for (const gfx::TextPiece& p : gfx::breakText(text, kMaxWordBytes)) {
    // The piece count is shared by every call for this document. Once it reaches kMaxTextPieces,
    // the rest of all later text is dropped.
    if (textPieces_ >= kMaxTextPieces) return;
    ++textPieces_;
    // Copied into a reused buffer so the callbacks get a NUL-terminated string.
    piece.assign(p.text);
    (p.space ? on_space : on_word)(piece.c_str());
  }
}

}  // namespace ui::web
