#pragma once
// litehtml's document container over gfx: fonts and text through gfx's Pango text functions
// (words cut where Pango allows a line break, so ideographs and CJK punctuation break as Pango
// breaks them), drawing through gfx::Canvas (the `hdc` litehtml passes around is the Canvas),
// pictures from WebPictures. Used by one thread at a time: the page is built and first laid out
// on a worker, then handed to the main thread.
//
// Choices: CSS px are our points; 1pt = 4/3 px; the default font is 16 px serif, as browsers
// have it (CJK text comes from the CJK face whatever the family); weights are regular or bold.
// Background pictures are drawn once at their place, not tiled. External style sheets come
// through the StyleLoader while the page is parsed (at most kMaxStyleSheets; one that cannot be
// had is left out). Words longer than kMaxWordBytes are cut (a 200,000-letter word would
// otherwise be one line of several million points), and a page keeps at most kMaxTextPieces
// words and spaces; the rest of its text is dropped.

#include <litehtml/litehtml.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Font.h"
#include "gfx/Geometry.h"
#include "gfx/Text.h"
#include "ui/web/WebPictures.h"

namespace gfx {
class Canvas;
}

namespace ui::web {

// The text of the style sheet at an absolute address, or nothing when it cannot be had.
using StyleLoader = std::function<std::optional<std::string>(const std::string& url)>;

class WebContainer final : public litehtml::document_container {
public:
  static constexpr size_t kMaxWordBytes = 1024;
  static constexpr size_t kMaxTextPieces = 100'000;
  static constexpr int kMaxStyleSheets = 8;

  explicit WebContainer(std::string pageUrl);
  ~WebContainer();

  // The size the page is laid out for.
  void setViewport(gfx::Size size) { viewport_ = size; }
  gfx::Size viewport() const { return viewport_; }
  void setStyleLoader(StyleLoader loader) { styles_ = std::move(loader); }
  WebPictures& pictures() { return pictures_; }
  // An address on the page resolved against the page's address or its <base href> (nothing
  // when it cannot be resolved).
  std::optional<std::string> resolve(const std::string& reference) const;
  // Addresses of pictures asked for since the last call (to fetch).
  std::vector<std::string> takeNewPictures();

  // --- litehtml::document_container ---
  litehtml::uint_ptr create_font(const char* faceName, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override;
  void delete_font(litehtml::uint_ptr hFont) override;
  int text_width(const char* text, litehtml::uint_ptr hFont) override;
  void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr hFont, litehtml::web_color color,
                 const litehtml::position& pos) override;
  int pt_to_px(int pt) const override;
  int get_default_font_size() const override { return 16; }
  const char* get_default_font_name() const override { return "serif"; }
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
  void load_image(const char* src, const char* baseurl, bool redraw_on_ready) override;
  void get_image_size(const char* src, const char* baseurl, litehtml::size& sz) override;
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                    bool root) override;
  void set_caption(const char*) override {}
  void set_base_url(const char* base_url) override;
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const char*, const litehtml::element::ptr&) override {}
  void set_cursor(const char*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
  void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& radius, bool valid_x,
                bool valid_y) override;
  void del_clip() override;
  void get_client_rect(litehtml::position& client) const override;
  std::shared_ptr<litehtml::element> create_element(const char*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override;
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
  void split_text(const char* text, const std::function<void(const char*)>& on_word,
                  const std::function<void(const char*)>& on_space) override;

  // Drawing goes to `canvas` between these two (set_clip gets no canvas of its own); clips
  // still set at the end are undone.
  void beginDrawing(gfx::Canvas& canvas);
  void endDrawing();

private:
  struct WebFont {
    gfx::Font font;
    gfx::FontMetrics metrics;
    unsigned decoration = 0;
  };
  std::optional<std::string> pictureAddress(const char* src) const;

  std::string pageUrl_;
  std::string baseUrl_;
  gfx::Size viewport_{320, 480};
  WebPictures pictures_;
  std::vector<std::string> newPictures_;
  std::vector<std::unique_ptr<WebFont>> fonts_;
  size_t textPieces_ = 0;
  StyleLoader styles_;
  int styleSheets_ = 0;
  gfx::Canvas* canvas_ = nullptr;
  int clipDepth_ = 0;
};

}  // namespace ui::web
