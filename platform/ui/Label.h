#pragma once
// A view showing text: one line by default, or numberOfLines (0: as many as fit), laid out
// with gfx text measuring and vertically centred in the bounds. No background by default;
// not interactive by default.

#include <optional>
#include <string>

#include "gfx/Font.h"
#include "gfx/Text.h"
#include "ui/View.h"

namespace ui {

class Label : public View {
public:
  explicit Label(gfx::Rect frame = {});
  std::string className() const override { return "Label"; }

  const std::string& text() const { return text_; }
  void setText(std::string text);
  const gfx::Font& font() const { return font_; }
  void setFont(gfx::Font font);   // default system font 17
  gfx::Color textColor() const { return textColor_; }
  void setTextColor(gfx::Color c);   // default black
  gfx::TextAlign textAlignment() const { return alignment_; }
  void setTextAlignment(gfx::TextAlign a);
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int n);
  gfx::LineBreak lineBreakMode() const { return lineBreak_; }
  void setLineBreakMode(gfx::LineBreak mode);   // default truncate tail
  const std::optional<gfx::Color>& shadowColor() const { return shadowColor_; }
  void setShadowColor(std::optional<gfx::Color> c);
  gfx::Size shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(gfx::Size s);   // default (0, -1) as the platform's

  gfx::Size sizeThatFits(gfx::Size size) const override;
  void dumpFields(base::Value::Dict& node) const override;
  gfx::TextStyle textStyle() const;

protected:
  void draw(gfx::Canvas& canvas) override;

private:
  std::string text_;
  gfx::Font font_ = gfx::Font::systemFont(17);
  gfx::Color textColor_ = gfx::Color::black();
  gfx::TextAlign alignment_ = gfx::TextAlign::Left;
  int numberOfLines_ = 1;
  gfx::LineBreak lineBreak_ = gfx::LineBreak::TruncateTail;
  std::optional<gfx::Color> shadowColor_;
  gfx::Size shadowOffset_{0, -1};
};

}  // namespace ui
