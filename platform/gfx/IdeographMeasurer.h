#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "gfx/Font.h"
#include "gfx/Geometry.h"

typedef struct _PangoFont PangoFont;

namespace gfx {

// Character-wrapped measuring of text made only of CJK ideographs and CJK or full-width
// punctuation, without laying each text out. Such text is drawn from one font whose glyphs
// have fixed advances and one line height, and every character boundary is a break, so the
// layout's lines are just a greedy fill with the advances Pango gives each character. The
// advances and the line height are learnt from Pango once per character and font; a font
// whose layouts do not agree with that model on a probe is never measured here. Per thread,
// like the layouts it learns from. Internal to gfx: measureText uses it.
class IdeographMeasurer {
public:
  static IdeographMeasurer& forThisThread();

  IdeographMeasurer() = default;
  ~IdeographMeasurer();
  IdeographMeasurer(const IdeographMeasurer&) = delete;
  IdeographMeasurer& operator=(const IdeographMeasurer&) = delete;

  // The exact (unrounded) size Pango's layout gives the text wrapped at character boundaries
  // within `width` (> 0), keeping the lines whose bottoms lie within maxHeight (<= 0: all, at
  // least one) and at most maxLines (0: all). Nothing when the text is empty or has a
  // character outside the set above or not drawn from the font's ideograph face.
  std::optional<Size> measure(std::string_view text, const Font& font, float width, float maxHeight, int maxLines);

private:
  struct Face;

  Face* faceFor(const Font& font);
  bool learn(Face& face, const Font& font, std::u32string_view missing);
  std::optional<Size> fill(const Face& face, std::u32string_view chars, float width, float maxHeight,
                           int maxLines) const;

  std::unordered_map<std::string, std::unique_ptr<Face>> faces_;
};

}  // namespace gfx
