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

// Character-wrapped measuring of text made of CJK ideographs and CJK or full-width punctuation,
// possibly with words of printable ASCII, without a wrapped layout per text. The ideographs are
// drawn from one font with fixed advances, and every boundary between them is a break, so the
// layout's lines are a greedy fill with the advances Pango gives each ideograph (learnt once per
// character and font); Latin words keep the width they are shaped to on one line, and such a
// text is measured here only when every break falls well between ideographs. A font whose
// layouts do not agree with this model on probes is never measured here. Per thread, like the
// layouts it learns from. Internal to gfx: measureText uses it.
class IdeographMeasurer {
public:
  static IdeographMeasurer& forThisThread();

  IdeographMeasurer() = default;
  ~IdeographMeasurer();
  IdeographMeasurer(const IdeographMeasurer&) = delete;
  IdeographMeasurer& operator=(const IdeographMeasurer&) = delete;

  // The exact (unrounded) size Pango's layout gives the text wrapped at character boundaries
  // within `width` (> 0), keeping the lines whose bottoms lie within maxHeight (<= 0: all, at
  // least one) and at most maxLines (0: all). Nothing when the text is empty, has a character
  // outside the sets above or not drawn from the font's faces, or breaks near a Latin word.
  std::optional<Size> measure(std::string_view text, const Font& font, float width, float maxHeight, int maxLines);

  // Drops what was learnt: the faces it holds are those of the thread's previous font map.
  void forget();

private:
  struct Face;

  Face* faceFor(const Font& font);
  bool learn(Face& face, const Font& font, std::u32string_view missing);
  std::optional<Size> fill(const Face& face, std::u32string_view chars, float width, float maxHeight,
                           int maxLines) const;
  std::optional<Size> measureMixed(const Face& face, const Font& font, std::string_view text, float width,
                                   float maxHeight, int maxLines) const;

  std::unordered_map<std::string, std::unique_ptr<Face>> faces_;
};

}  // namespace gfx
