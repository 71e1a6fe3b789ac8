#pragma once

#include <string>

namespace gfx {

// A font request: a fontconfig family list (comma separated, tried in order per character),
// a size in points and a weight. Text is laid out at 72 dpi, so size 17 is 17 points.
struct Font {
  enum class Weight { Regular, Bold };

  // Latin from Liberation Sans, CJK from WenQuanYi Micro Hei (emboldened by fontconfig for bold).
  static constexpr const char* kSystemFamilies = "Liberation Sans,WenQuanYi Micro Hei";

  std::string family = kSystemFamilies;
  float size = 17;
  Weight weight = Weight::Regular;
  bool italic = false;   // the family's italic face (CJK faces have none: fontconfig slants them)

  static Font systemFont(float size);
  static Font boldSystemFont(float size);
  // PostScript-style names: "Helvetica", "Helvetica-Bold", "Arial-BoldMT", "HelveticaNeue-Medium"...
  // The weight comes from the suffix; known families map to installed ones, others are
  // tried as given with the system families as fallback.
  static Font named(const std::string& name, float size);

  Font withSize(float newSize) const { return {family, newSize, weight, italic}; }
  bool isBold() const { return weight == Weight::Bold; }
  // "family size weight", e.g. "Liberation Sans,WenQuanYi Micro Hei 17 bold" (" italic" after).
  std::string description() const;
  // A short string that tells fonts apart, for caches keyed by font (cheaper than description()).
  std::string key() const;

  bool operator==(const Font&) const = default;
};

}  // namespace gfx
