#include "gfx/IdeographMeasurer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "gfx/TextLayout.h"

namespace gfx {

namespace {

constexpr size_t kMaxFaces = 64;
constexpr size_t kMaxCharsPerFace = 1 << 16;
constexpr int kUnusable = -1;   // a character this measurer leaves to the layout

// Ideographs and CJK / full-width punctuation: graphic, no combining marks, no spaces, and
// scripts for which Pango neither inserts hyphens at a break nor drops trailing white space.
bool isIdeographic(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x3001 && c <= 0x3003) ||
         (c >= 0x3008 && c <= 0x3011) || (c >= 0x3014 && c <= 0x301B) || (c >= 0xFF01 && c <= 0xFF20) ||
         (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF5E);
}

bool isLatin(char32_t c) { return c >= 0x20 && c <= 0x7E; }

// The characters of valid UTF-8 text made of ideographs and printable ASCII, or nothing.
std::optional<std::u32string> characters(std::string_view text) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::nullopt;
  std::u32string out;
  out.reserve(text.size() / 3);
  for (const char* p = text.data(); p < text.data() + text.size(); p = g_utf8_next_char(p)) {
    const char32_t c = g_utf8_get_char(p);
    if (!isIdeographic(c) && !isLatin(c)) return std::nullopt;
    out.push_back(c);
  }
  return out;
}

std::string utf8(std::u32string_view chars) {
  std::string out;
  char buffer[8];
  for (char32_t c : chars) out.append(buffer, static_cast<size_t>(g_unichar_to_utf8(c, buffer)));
  return out;
}

// Probes for the agreement checks: punctuation, brackets and enough ideographs for several
// lines, and the same with Latin words in between.
constexpr const char* kProbe = "汉字排版测试，逐字折行。【一二三四五六七八九十】百千万亿（甲乙丙丁）";
constexpr const char* kMixedProbe = "北京电影节推出4G网络套餐，西安教育部门调整iOS 7应用大赛，记者现场直击";

// Logical top and bottom of a font's glyphs around the baseline, Pango units.
struct Extent {
  int top = 0, bottom = 0;
};

Extent extentOf(const ShapedRun& run) {
  PangoRectangle logical;
  pango_glyph_string_extents(run.glyphs, run.item->analysis.font, nullptr, &logical);
  return {logical.y, logical.y + logical.height};
}

// A piece of a line: one ideograph, or a run of Latin text that is never broken here.
struct Token {
  int width;
  bool latin;
};

// Latin text must fit on its line with this many ems to spare: every break then lies between
// two ideographs, away from where Pango would insert a hyphen or drop a space.
constexpr int kLatinMarginEms = 3;

// The layout's greedy line filling over the tokens: a token that does not fit starts the next
// line (a line holds at least one), a line is as high as the union of its fonts' extents, and
// only lines whose bottoms lie within the height limit and maxLines count (at least one).
std::optional<Size> fillLines(const std::vector<Token>& tokens, Extent ideograph, Extent latin, int64_t lineWidth,
                              int64_t latinMargin, int64_t heightLimit, int maxLines) {
  int64_t fitWidth = 0, fitHeight = 0;
  int fitLines = 0;
  int64_t used = 0;
  bool hasIdeograph = false, hasLatin = false;
  auto close = [&] {
    const int top = hasIdeograph && hasLatin ? std::min(ideograph.top, latin.top) : hasLatin ? latin.top : ideograph.top;
    const int bottom =
        hasIdeograph && hasLatin ? std::max(ideograph.bottom, latin.bottom) : hasLatin ? latin.bottom : ideograph.bottom;
    const int64_t lineBottom = fitHeight + (bottom - top);
    const bool fits = (heightLimit <= 0 || lineBottom <= heightLimit) && (maxLines <= 0 || fitLines < maxLines);
    if (!fits && fitLines > 0) return false;
    ++fitLines;
    fitWidth = std::max(fitWidth, used);
    fitHeight = lineBottom;
    used = 0;
    hasIdeograph = hasLatin = false;
    return true;
  };
  bool full = false;
  for (const Token& token : tokens) {
    if (token.latin) {
      // Text ending in Latin needs no room after it: nothing follows to break before.
      const int64_t spare = &token == &tokens.back() ? 0 : latinMargin;
      if (used + token.width + spare > lineWidth) return std::nullopt;
      used += token.width;
      hasLatin = true;
      continue;
    }
    if ((hasIdeograph || hasLatin) && used + token.width > lineWidth && !close()) {
      full = true;
      break;
    }
    used += token.width;
    hasIdeograph = true;
  }
  if (!full && (hasIdeograph || hasLatin)) close();
  if (fitHeight > INT_MAX || fitWidth > INT_MAX) return std::nullopt;
  return Size{static_cast<float>(fitWidth) / PANGO_SCALE, static_cast<float>(fitHeight) / PANGO_SCALE};
}

}  // namespace

struct IdeographMeasurer::Face {
  PangoFont* font = nullptr;   // the face the layout draws these characters from (owned ref)
  Extent extent;               // of its glyphs
  bool usable = false;         // ideographs measure right
  bool mixedUsable = false;    // and so does ideographic text with Latin words
  std::unordered_map<char32_t, int> advances;   // Pango units, or kUnusable

  ~Face() {
    if (font) g_object_unref(font);
  }
};

IdeographMeasurer& IdeographMeasurer::forThisThread() {
  thread_local IdeographMeasurer measurer;
  return measurer;
}

IdeographMeasurer::~IdeographMeasurer() = default;

void IdeographMeasurer::forget() { faces_.clear(); }

std::optional<Size> IdeographMeasurer::measure(std::string_view text, const Font& font, float width, float maxHeight,
                                                int maxLines) {
  if (text.empty() || layoutLimit(width) <= 0) return std::nullopt;
  const std::optional<std::u32string> chars = characters(text);
  if (!chars) return std::nullopt;
  Face* face = faceFor(font);
  if (!face || !face->usable) return std::nullopt;
  if (std::any_of(chars->begin(), chars->end(), isLatin)) {
    if (!face->mixedUsable) return std::nullopt;
    return measureMixed(*face, font, text, width, maxHeight, maxLines);
  }
  std::u32string missing;
  for (char32_t c : *chars)
    if (!face->advances.contains(c) && missing.find(c) == std::u32string::npos) missing.push_back(c);
  if (!missing.empty() && !learn(*face, font, missing)) return std::nullopt;
  return fill(*face, *chars, width, maxHeight, maxLines);
}

IdeographMeasurer::Face* IdeographMeasurer::faceFor(const Font& font) {
  std::string key = font.key();
  if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
  if (faces_.size() >= kMaxFaces) faces_.clear();
  auto face = std::make_unique<Face>();
  Face& f = *face;
  faces_.emplace(std::move(key), std::move(face));

  // The face and extent of a line of ideographs (shaping loads no glyph outlines; only the
  // extents of this one glyph are asked for).
  const auto one = shapeText("中", font);
  if (!one || one->runs.size() != 1) return &f;
  f.font = static_cast<PangoFont*>(g_object_ref(one->runs[0].item->analysis.font));
  f.extent = extentOf(one->runs[0]);
  if (f.extent.bottom <= f.extent.top) return &f;

  // Trust the model for this font only when it reproduces the layout on the probes (a width
  // where the model steps aside proves nothing either way).
  const float em = std::clamp(font.size, 1.0f, 1000.0f);
  auto agrees = [&](const char* probe, std::initializer_list<float> ems, auto&& fast) {
    int compared = 0;
    for (float n : ems) {
      const std::optional<Size> model = fast(em * n);
      if (!model) continue;
      const Size laid = layOutText({probe, font, em * n, 0, 0, LineBreak::CharWrap, TextAlign::Left}).size;
      if (model->width != laid.width || model->height != laid.height) return false;
      ++compared;
    }
    return compared > 0;
  };
  const std::u32string probe = *characters(kProbe);
  f.usable = learn(f, font, probe) &&
             agrees(kProbe, {4.6f, 7.3f, 11.0f}, [&](float width) { return fill(f, probe, width, 0, 0); });
  f.mixedUsable = f.usable && agrees(kMixedProbe, {9.3f, 12.6f, 17.2f, 25.9f}, [&](float width) {
                    return measureMixed(f, font, kMixedProbe, width, 0, 0);
                  });
  return &f;
}

bool IdeographMeasurer::learn(Face& face, const Font& font, std::u32string_view missing) {
  if (face.advances.size() + missing.size() > kMaxCharsPerFace) face.advances.clear();
  const auto shaped = shapeText(utf8(missing), font);
  if (!shaped) return false;
  for (const ShapedRun& run : shaped->runs) {
    const PangoItem* item = run.item;
    const PangoGlyphString* glyphs = run.glyphs;
    // One glyph per character, in order, from the face: nothing shaped across characters.
    const bool simple = item->analysis.font == face.font && glyphs->num_glyphs == item->num_chars;
    const char* start = shaped->text.c_str() + item->offset;
    const char* p = start;
    for (int i = 0; i < item->num_chars; ++i, p = g_utf8_next_char(p)) {
      const char32_t c = g_utf8_get_char(p);
      const bool own = simple && glyphs->log_clusters[i] == p - start &&
                       !(glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) && pango_font_has_char(face.font, c) &&
                       glyphs->glyphs[i].geometry.width > 0;
      face.advances[c] = own ? glyphs->glyphs[i].geometry.width : kUnusable;
    }
  }
  for (char32_t c : missing) face.advances.try_emplace(c, kUnusable);
  return true;
}

std::optional<Size> IdeographMeasurer::fill(const Face& face, std::u32string_view chars, float width, float maxHeight,
                                            int maxLines) const {
  std::vector<Token> tokens;
  tokens.reserve(chars.size());
  for (char32_t c : chars) {
    const auto it = face.advances.find(c);
    if (it == face.advances.end() || it->second == kUnusable) return std::nullopt;
    tokens.push_back({it->second, false});
  }
  return fillLines(tokens, face.extent, {}, layoutLimit(width), 0, layoutLimit(maxHeight), maxLines);
}

std::optional<Size> IdeographMeasurer::measureMixed(const Face& face, const Font& font, std::string_view text,
                                                    float width, float maxHeight, int maxLines) const {
  // The text's items, fonts and shaped widths as the wrapped layout has them, since wrapping
  // only splits items between ideographs, which shape alike split or not.
  const auto shaped = shapeText(text, font);
  if (!shaped) return std::nullopt;
  std::vector<Token> tokens;
  PangoFont* latinFont = nullptr;
  Extent latin;
  for (const ShapedRun& run : shaped->runs) {
    const PangoItem* item = run.item;
    PangoGlyphString* glyphs = run.glyphs;
    const char* start = shaped->text.c_str() + item->offset;
    if (item->analysis.font == face.font) {
      // Ideographs only, one glyph each, in order.
      if (glyphs->num_glyphs != item->num_chars) return std::nullopt;
      const char* p = start;
      for (int i = 0; i < item->num_chars; ++i, p = g_utf8_next_char(p)) {
        const int advance = glyphs->glyphs[i].geometry.width;
        if (!isIdeographic(g_utf8_get_char(p)) || glyphs->log_clusters[i] != p - start ||
            (glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) || advance <= 0)
          return std::nullopt;
        tokens.push_back({advance, false});
      }
      continue;
    }
    // Latin only, from one face; adjacent Latin runs make one token.
    if (latinFont && item->analysis.font != latinFont) return std::nullopt;
    latinFont = item->analysis.font;
    const char* p = start;
    for (int i = 0; i < item->num_chars; ++i, p = g_utf8_next_char(p))
      if (!isLatin(g_utf8_get_char(p))) return std::nullopt;
    for (int g = 0; g < glyphs->num_glyphs; ++g)
      if (glyphs->glyphs[g].glyph & PANGO_GLYPH_UNKNOWN_FLAG) return std::nullopt;
    latin = extentOf(run);
    const int runWidth = pango_glyph_string_get_width(glyphs);
    if (!tokens.empty() && tokens.back().latin)
      tokens.back().width += runWidth;
    else
      tokens.push_back({runWidth, true});
  }
  const int64_t margin = static_cast<int64_t>(kLatinMarginEms) * layoutLimit(std::clamp(font.size, 1.0f, 1000.0f));
  return fillLines(tokens, face.extent, latin, layoutLimit(width), margin, layoutLimit(maxHeight), maxLines);
}

}  // namespace gfx
