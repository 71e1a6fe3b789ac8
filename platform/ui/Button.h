#pragma once
// A push button (the custom type): per-state title, title colour, title shadow colour,
// background image and image; title insets; a title label whose font can be set. A state
// without its own value falls back to the normal state's. Highlighted while a finger is down
// inside; TouchUpInside when it is lifted inside.

#include <map>
#include <optional>
#include <string>

#include "gfx/Image.h"
#include "ui/Control.h"
#include "ui/Label.h"

namespace ui {

class ImageView;

class Button : public Control {
public:
  explicit Button(gfx::Rect frame = {});
  std::string className() const override { return "Button"; }

  void setTitle(std::optional<std::string> title, unsigned state = ControlState::Normal);
  std::optional<std::string> titleForState(unsigned state) const;
  void setTitleColor(std::optional<gfx::Color> color, unsigned state = ControlState::Normal);
  gfx::Color titleColorForState(unsigned state) const;
  void setTitleShadowColor(std::optional<gfx::Color> color, unsigned state = ControlState::Normal);
  std::optional<gfx::Color> titleShadowColorForState(unsigned state) const;
  void setBackgroundImage(gfx::ImagePtr image, unsigned state = ControlState::Normal);
  gfx::ImagePtr backgroundImageForState(unsigned state) const;
  void setImage(gfx::ImagePtr image, unsigned state = ControlState::Normal);
  gfx::ImagePtr imageForState(unsigned state) const;

  std::string currentTitle() const;
  gfx::Color currentTitleColor() const { return titleColorForState(state()); }
  gfx::ImagePtr currentBackgroundImage() const { return backgroundImageForState(state()); }
  gfx::ImagePtr currentImage() const { return imageForState(state()); }

  gfx::EdgeInsets titleEdgeInsets() const { return titleInsets_; }
  void setTitleEdgeInsets(gfx::EdgeInsets insets);
  gfx::EdgeInsets imageEdgeInsets() const { return imageInsets_; }
  void setImageEdgeInsets(gfx::EdgeInsets insets);
  // The label that draws the title; set its font, line-break mode, shadow offset.
  Label& titleLabel() { return *titleLabel_; }
  const Label& titleLabel() const { return *titleLabel_; }
  const std::shared_ptr<Label>& titleLabelPtr() const { return titleLabel_; }
  // Title shadow offset, kept on the title label as the platform does.
  void setTitleShadowOffset(gfx::Size s) { titleLabel_->setShadowOffset(s); }

  void setEnabled(bool on) override;
  void setSelected(bool on) override;
  void setHighlighted(bool on) override;
  gfx::Size sizeThatFits(gfx::Size size) const override;
  void layoutSubviews() override;
  void dumpFields(base::Value::Dict& node) const override;

protected:
  void draw(gfx::Canvas& canvas) override;

private:
  template <class T>
  struct PerState {
    std::map<unsigned, T> values;
    std::optional<T> get(unsigned state) const;
  };
  void refresh();
  static gfx::Rect contentRectCentered(gfx::Size s, const gfx::Rect& box);

  PerState<std::string> titles_;
  PerState<gfx::Color> titleColors_;
  PerState<gfx::Color> shadowColors_;
  PerState<gfx::ImagePtr> backgrounds_;
  PerState<gfx::ImagePtr> images_;
  gfx::EdgeInsets titleInsets_;
  gfx::EdgeInsets imageInsets_;
  std::shared_ptr<Label> titleLabel_;
};

}  // namespace ui
