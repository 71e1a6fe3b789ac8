#include "gfx/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

namespace gfx {

namespace {

constexpr size_t kMaxCachedFonts = 64;
// Beyond these, widths and heights are treated as unbounded and sizes clamped, which keeps
// every value in Pango's int units (1/1024 point) far from overflow.
constexpr float kMaxExtent = 1e6f;
constexpr float kMaxFontSize = 1000.0f;

float bounded(float extent) { return extent > 0 && extent < kMaxExtent ? extent : 0; }

PangoFontDescription* newDescription(const Font& font) {
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, font.family.c_str());
  pango_font_description_set_absolute_size(desc, std::clamp(font.size, 1.0f, kMaxFontSize) * PANGO_SCALE);
  pango_font_description_set_weight(desc, font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  if (font.italic) pango_font_description_set_style(desc, PANGO_STYLE_ITALIC);
  return desc;
}

PangoContext* newContext(PangoFontMap* map) {
  PangoContext* context = pango_font_map_create_context(map);
  pango_cairo_context_set_resolution(context, 72.0);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  return context;
}

// A font map that a helper thread reads the font configuration into and loads the given fonts
// in, handed over to the thread that asked for it (the main thread at launch): matching a font
// and loading its faces costs milliseconds per size, and that thread has other work meanwhile.
// The receiver never waits for it: until the map is ready it loads what it needs into its own,
// and it switches to the prepared map at its next text operation after that (both hold the same
// faces, so results do not change). After the hand-over only the receiving thread uses the map.
class PreparedFontMap {
public:
  static PreparedFontMap& shared() {
    static auto* p = new PreparedFontMap;   // never destroyed: the helper may outlive main()
    return *p;
  }

  bool start(std::vector<Font> fonts) {
    std::lock_guard lock(mutex_);
    if (started_) return false;
    started_ = true;
    owner_ = std::this_thread::get_id();
    helper_ = std::thread([this, fonts = std::move(fonts)] { publish(load(fonts)); });
    // The process waits for the helper before its exit handlers free what Pango reads. Handlers
    // run in the reverse order of their registration, so this one runs before those of the
    // libraries, which registered theirs when they were first used, before this call.
    std::atexit([] { shared().finish(); });
    return true;
  }

  void finish() {
    std::thread helper;
    {
      std::lock_guard lock(mutex_);
      helper = std::move(helper_);
    }
    if (helper.joinable() && helper.get_id() != std::this_thread::get_id()) helper.join();
  }

  // The prepared map (a reference for the caller) when it is ready, or after waiting for it,
  // and this thread asked for it.
  PangoFontMap* take(bool wait) {
    if (taken_.load(std::memory_order_relaxed) || (!wait && !ready_.load(std::memory_order_acquire))) return nullptr;
    std::unique_lock lock(mutex_);
    if (!started_ || taken_ || owner_ != std::this_thread::get_id()) return nullptr;
    loaded_.wait(lock, [this] { return map_ != nullptr; });
    taken_ = true;
    return std::exchange(map_, nullptr);
  }

private:
  static PangoFontMap* load(const std::vector<Font>& fonts) {
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = newContext(map);
    PangoLayout* layout = pango_layout_new(context);
    // Latin letters, digits, ideographs and CJK punctuation: every face a line may fall back to.
    pango_layout_set_text(layout, "Xg 0123 \xE4\xB8\xAD\xE6\x96\x87\xEF\xBC\x8C", -1);
    for (const Font& font : fonts) {
      PangoFontDescription* desc = newDescription(font);
      pango_layout_set_font_description(layout, desc);
      int width = 0, height = 0;
      pango_layout_get_size(layout, &width, &height);
      pango_font_description_free(desc);
    }
    g_object_unref(layout);
    g_object_unref(context);
    return map;
  }

  void publish(PangoFontMap* map) {
    {
      std::lock_guard lock(mutex_);
      map_ = map;
      ready_.store(true, std::memory_order_release);
    }
    loaded_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable loaded_;
  std::atomic<bool> ready_{false};
  std::atomic<bool> taken_{false};
  bool started_ = false;
  std::thread::id owner_;
  std::thread helper_;
  PangoFontMap* map_ = nullptr;
};

// One Pango context and layout per thread. Pango's default cairo font map is itself
// per-thread, so no Pango object is ever shared between threads (the prepared map changes
// hands once, before its receiver uses it).
class ThreadPango {
public:
  ThreadPango() {
    context_ = newContext(pango_cairo_font_map_get_default());
    layout_ = pango_layout_new(context_);
  }
  ~ThreadPango() {
    for (auto& [key, desc] : fonts_) pango_font_description_free(desc);
    g_object_unref(layout_);
    g_object_unref(context_);
  }
  ThreadPango(const ThreadPango&) = delete;
  ThreadPango& operator=(const ThreadPango&) = delete;

  PangoLayout* layout() const { return layout_; }
  PangoContext* context() const { return context_; }

  const PangoFontDescription* fontDescription(const Font& font) {
    if (!used_) {
      used_ = true;
      adoptPreparedMap(false);   // ready before the thread's first text
    }
    std::string key = font.key();
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (fonts_.size() >= kMaxCachedFonts) clearFonts();
    PangoFontDescription* desc = newDescription(font);
    fonts_.emplace(std::move(key), desc);
    return desc;
  }

  // Switches to the prepared map once it is ready (or after waiting for it).
  bool adoptPreparedMap(bool wait) {
    if (adopted_) return false;
    PangoFontMap* map = PreparedFontMap::shared().take(wait);
    if (!map) return false;
    adopted_ = true;
    pango_context_set_font_map(context_, map);   // takes its own reference
    g_object_unref(map);
    pango_layout_context_changed(layout_);
    return true;
  }

private:
  void clearFonts() {
    for (auto& [key, desc] : fonts_) pango_font_description_free(desc);
    fonts_.clear();
  }

  bool adopted_ = false;
  bool used_ = false;
  PangoContext* context_ = nullptr;
  PangoLayout* layout_ = nullptr;
  std::unordered_map<std::string, PangoFontDescription*> fonts_;
};

ThreadPango& threadPango() {
  thread_local ThreadPango pango;
  return pango;
}

}  // namespace

bool prepareText(std::vector<Font> fonts) {
  if (fonts.empty()) {
    threadPango();   // its font map starts reading the configuration on Pango's own thread
    return false;
  }
  return PreparedFontMap::shared().start(std::move(fonts));
}

void finishTextPreparation() { PreparedFontMap::shared().finish(); }

bool usePreparedFonts(bool wait) { return threadPango().adoptPreparedMap(wait); }

int layoutLimit(float extent) { return static_cast<int>(bounded(extent) * PANGO_SCALE); }

ShapedText::~ShapedText() {
  for (const ShapedRun& run : runs) {
    pango_glyph_string_free(run.glyphs);
    pango_item_free(run.item);
  }
}

std::unique_ptr<ShapedText> shapeText(std::string_view text, const Font& font) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return nullptr;
  ThreadPango& pango = threadPango();
  auto shaped = std::make_unique<ShapedText>();
  shaped->text.assign(text);
  // Items as a layout in this font makes them, shaped as a layout shapes an item it keeps whole.
  pango_context_set_font_description(pango.context(), pango.fontDescription(font));
  PangoAttrList* attrs = pango_attr_list_new();
  GList* items = pango_itemize(pango.context(), shaped->text.c_str(), 0, static_cast<int>(shaped->text.size()), attrs, nullptr);
  pango_attr_list_unref(attrs);
  const auto flags = pango_context_get_round_glyph_positions(pango.context()) ? PANGO_SHAPE_ROUND_POSITIONS : PANGO_SHAPE_NONE;
  for (GList* l = items; l; l = l->next) {
    auto* item = static_cast<PangoItem*>(l->data);
    PangoGlyphString* glyphs = pango_glyph_string_new();
    pango_shape_with_flags(shaped->text.c_str() + item->offset, item->length, shaped->text.c_str(),
                           static_cast<int>(shaped->text.size()), &item->analysis, glyphs, flags);
    shaped->runs.push_back({item, glyphs});
  }
  g_list_free(items);
  return shaped;
}

namespace {

PangoWrapMode wrapMode(LineBreak mode) {
  return mode == LineBreak::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR;
}

PangoEllipsizeMode ellipsizeMode(LineBreak mode) {
  switch (mode) {
    case LineBreak::TruncateHead: return PANGO_ELLIPSIZE_START;
    case LineBreak::TruncateMiddle: return PANGO_ELLIPSIZE_MIDDLE;
    case LineBreak::TruncateTail: return PANGO_ELLIPSIZE_END;
    default: return PANGO_ELLIPSIZE_NONE;
  }
}

PangoAlignment alignment(TextAlign align) {
  switch (align) {
    case TextAlign::Center: return PANGO_ALIGN_CENTER;
    case TextAlign::Right: return PANGO_ALIGN_RIGHT;
    default: return PANGO_ALIGN_LEFT;
  }
}

// Number of lines from the top whose bottoms lie within maxHeight (at least one), and the
// size those lines cover, in Pango units.
struct Fit {
  int lines = 0;
  int width = 0;
  int height = 0;
};

Fit fitLines(PangoLayout* layout, int maxHeight, int maxLines) {
  Fit fit;
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    int bottom = logical.y + logical.height;
    bool fits = (maxHeight <= 0 || bottom <= maxHeight) && (maxLines <= 0 || fit.lines < maxLines);
    if (!fits && fit.lines > 0) break;
    ++fit.lines;
    fit.width = std::max(fit.width, logical.width);
    fit.height = bottom;
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  return fit;
}

}  // namespace

PangoLayout* prepareLayout(const TextLayoutRequest& request) {
  ThreadPango& pango = threadPango();
  PangoLayout* layout = pango.layout();
  // Clip with one line cuts the line at the edge instead of wrapping it.
  bool singleClipped = request.mode == LineBreak::Clip && request.maxLines == 1;
  float width = bounded(request.width);
  bool wraps = width > 0 && !singleClipped;
  pango_layout_set_font_description(layout, pango.fontDescription(request.font));
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
  pango_layout_set_height(layout, -1);
  pango_layout_set_width(layout, wraps ? layoutLimit(width) : -1);
  pango_layout_set_wrap(layout, wrapMode(request.mode));
  pango_layout_set_alignment(layout, alignment(request.align));
  // Pango would warn about (and then replace) bytes that are not UTF-8; replace them quietly.
  const char* end = nullptr;
  if (g_utf8_validate(request.text.data(), static_cast<gssize>(request.text.size()), &end)) {
    pango_layout_set_text(layout, request.text.data(), static_cast<int>(request.text.size()));
  } else {
    gchar* valid = g_utf8_make_valid(request.text.data(), static_cast<gssize>(request.text.size()));
    pango_layout_set_text(layout, valid, -1);
    g_free(valid);
  }
  return layout;
}

TextLayoutResult layOutText(const TextLayoutRequest& request) {
  PangoLayout* layout = prepareLayout(request);
  // Clip with one line cuts the line at the edge instead of wrapping it.
  bool wraps = bounded(request.width) > 0 && !(request.mode == LineBreak::Clip && request.maxLines == 1);
  TextLayoutResult result{layout, 0, {}};
  if (request.text.empty()) return result;
  int maxHeight = layoutLimit(request.maxHeight);
  Fit fit = fitLines(layout, maxHeight, request.maxLines);
  PangoEllipsizeMode ellipsize = ellipsizeMode(request.mode);
  if (ellipsize != PANGO_ELLIPSIZE_NONE && wraps && fit.lines < pango_layout_get_line_count(layout)) {
    // Pango then keeps that many lines and ends the last one with an ellipsis.
    pango_layout_set_ellipsize(layout, ellipsize);
    pango_layout_set_height(layout, -fit.lines);
    fit = fitLines(layout, 0, fit.lines);
  }
  result.lines = fit.lines;
  result.size = {static_cast<float>(fit.width) / PANGO_SCALE, static_cast<float>(fit.height) / PANGO_SCALE};
  return result;
}

}  // namespace gfx

// Sanitizer builds: reports from inside the text stack are false positives. fontconfig keeps
// pattern members as self-relative offsets, so LeakSanitizer cannot follow pointers held in
// Pango's and Cairo's font caches; Pango 1.50 matches fonts on helper threads and hands results
// over with GLib's futex-based locks, which ThreadSanitizer cannot see. Defined here so every
// program that lays out text gets them.
// GCC names the sanitizer with a macro; clang (the fuzz build) answers __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALUNO_TEXT_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TALUNO_TEXT_ASAN)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions() {
  return "race:libfontconfig.so\nrace:libglib-2.0.so\nrace:libpango-1.0.so\nrace:libpangoft2-1.0.so\n"
         "race:libpangocairo-1.0.so\nrace:libharfbuzz.so\n";
}
#endif
