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

// The characters of valid UTF-8 text, or nothing when it is not valid or has a character
// outside the set.
std::optional<std::u32string> ideographs(std::string_view text) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::nullopt;
  std::u32string out;
  out.reserve(text.size() / 3);
  for (const char* p = text.data(); p < text.data() + text.size(); p = g_utf8_next_char(p)) {
    const char32_t c = g_utf8_get_char(p);
    if (!isIdeographic(c)) return std::nullopt;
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

// Itemised and shaped on one line; no extents asked, so no glyph is loaded for its outline.
PangoLayout* unwrapped(std::string_view text, const Font& font) {
  return prepareLayout({text, font, 0, 0, 0, LineBreak::CharWrap, TextAlign::Left});
}

// Probe for the agreement check: punctuation, brackets and enough ideographs for several lines.
constexpr const char* kProbe = "汉字排版测试，逐字折行。【一二三四五六七八九十】百千万亿（甲乙丙丁）";

}  // namespace

struct IdeographMeasurer::Face {
  PangoFont* font = nullptr;   // the face the layout draws these characters from (owned ref)
  int lineHeight = 0;          // Pango units
  bool usable = false;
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

std::optional<Size> IdeographMeasurer::measure(std::string_view text, const Font& font, float width, float maxHeight,
                                                int maxLines) {
  if (text.empty() || layoutLimit(width) <= 0) return std::nullopt;
  const std::optional<std::u32string> chars = ideographs(text);
  if (!chars) return std::nullopt;
  Face* face = faceFor(font);
  if (!face || !face->usable) return std::nullopt;
  std::u32string missing;
  for (char32_t c : *chars)
    if (!face->advances.contains(c) && missing.find(c) == std::u32string::npos) missing.push_back(c);
  if (!missing.empty() && !learn(*face, font, missing)) return std::nullopt;
  return fill(*face, *chars, width, maxHeight, maxLines);
}

IdeographMeasurer::Face* IdeographMeasurer::faceFor(const Font& font) {
  std::string key = font.description();
  if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
  if (faces_.size() >= kMaxFaces) faces_.clear();
  auto face = std::make_unique<Face>();
  Face& f = *face;
  faces_.emplace(std::move(key), std::move(face));

  // The face and line height of a line of ideographs.
  PangoLayoutLine* line = pango_layout_get_line_readonly(unwrapped("中", font), 0);
  if (!line || !line->runs || line->runs->next) return &f;
  f.font = static_cast<PangoFont*>(g_object_ref(static_cast<PangoGlyphItem*>(line->runs->data)->item->analysis.font));
  PangoRectangle logical;
  pango_layout_line_get_extents(line, nullptr, &logical);
  f.lineHeight = logical.height;
  if (f.lineHeight <= 0) return &f;

  // Trust the model for this font only when it reproduces the layout on a probe.
  f.usable = true;
  const std::optional<std::u32string> probe = ideographs(kProbe);
  const float em = std::clamp(font.size, 1.0f, 1000.0f);
  for (float width : {em * 4.6f, em * 7.3f, em * 11.0f}) {
    std::optional<Size> fast;
    if (learn(f, font, *probe)) fast = fill(f, *probe, width, 0, 0);
    const Size laid = layOutText({kProbe, font, width, 0, 0, LineBreak::CharWrap, TextAlign::Left}).size;
    if (!fast || fast->width != laid.width || fast->height != laid.height) {
      f.usable = false;
      break;
    }
  }
  return &f;
}

bool IdeographMeasurer::learn(Face& face, const Font& font, std::u32string_view missing) {
  if (face.advances.size() + missing.size() > kMaxCharsPerFace) face.advances.clear();
  const std::string text = utf8(missing);
  PangoLayout* layout = unwrapped(text, font);
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  if (!line || pango_layout_get_line_count(layout) != 1) return false;
  const char* all = pango_layout_get_text(layout);
  for (GSList* l = line->runs; l; l = l->next) {
    auto* run = static_cast<PangoGlyphItem*>(l->data);
    const PangoItem* item = run->item;
    std::vector<int> widths(static_cast<size_t>(item->num_chars));
    pango_glyph_item_get_logical_widths(run, all, widths.data());
    // One glyph per character, in order, from the face: nothing shaped across characters.
    const bool simple = item->analysis.font == face.font && run->glyphs->num_glyphs == item->num_chars;
    const char* start = all + item->offset;
    const char* p = start;
    for (int i = 0; i < item->num_chars; ++i, p = g_utf8_next_char(p)) {
      const char32_t c = g_utf8_get_char(p);
      const bool own = simple && run->glyphs->log_clusters[i] == p - start &&
                       !(run->glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) &&
                       pango_font_has_char(face.font, c) && widths[static_cast<size_t>(i)] > 0;
      face.advances[c] = own ? widths[static_cast<size_t>(i)] : kUnusable;
    }
  }
  for (char32_t c : missing) face.advances.try_emplace(c, kUnusable);
  return true;
}

std::optional<Size> IdeographMeasurer::fill(const Face& face, std::u32string_view chars, float width, float maxHeight,
                                            int maxLines) const {
  const int64_t lineWidth = layoutLimit(width);
  const int64_t heightLimit = layoutLimit(maxHeight);
  int64_t fitWidth = 0, fitHeight = 0;
  int fitLines = 0;
  // Mirrors the layout's line fitting: lines from the top whose bottoms lie within the
  // height limit and within maxLines, at least one.
  auto close = [&](int64_t used) {
    const int64_t bottom = static_cast<int64_t>(fitLines + 1) * face.lineHeight;
    const bool fits = (heightLimit <= 0 || bottom <= heightLimit) && (maxLines <= 0 || fitLines < maxLines);
    if (!fits && fitLines > 0) return false;
    ++fitLines;
    fitWidth = std::max(fitWidth, used);
    fitHeight = bottom;
    return true;
  };
  for (char32_t c : chars) {
    const auto it = face.advances.find(c);
    if (it == face.advances.end() || it->second == kUnusable) return std::nullopt;
  }
  int64_t used = 0;
  bool empty = true, full = false;
  for (char32_t c : chars) {
    const int advance = face.advances.find(c)->second;
    // A character that does not fit starts the next line; a line holds at least one.
    if (!empty && used + advance > lineWidth) {
      if (!close(used)) {
        full = true;
        break;
      }
      used = 0;
      empty = true;
    }
    used += advance;
    empty = false;
  }
  if (!full && !empty) close(used);
  if (fitHeight > INT_MAX || fitWidth > INT_MAX) return std::nullopt;
  return Size{static_cast<float>(fitWidth) / PANGO_SCALE, static_cast<float>(fitHeight) / PANGO_SCALE};
}

}  // namespace gfx
