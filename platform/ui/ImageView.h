#pragma once
// A view showing a picture, stretched to its bounds by default. Not interactive by default.

#include <string>

#include "gfx/Image.h"
#include "ui/View.h"

namespace ui {

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, Top, Bottom, Left, Right };

class ImageView : public View {
public:
  explicit ImageView(gfx::Rect frame = {});
  // Frame (0, 0, image size) as the platform's initWithImage.
  explicit ImageView(gfx::ImagePtr image);
  std::string className() const override { return "ImageView"; }

  gfx::ImagePtr image() const { return image_; }
  void setImage(gfx::ImagePtr image);   // nullptr clears it (and the source)
  // Where the picture came from when it was not a named resource (an address); the dump
  // shows it. Cleared by setImage(nullptr).
  const std::string& imageSource() const { return source_; }
  void setImageSource(std::string source) { source_ = std::move(source); }
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode mode);

  gfx::Size sizeThatFits(gfx::Size size) const override;
  void dumpFields(base::Value::Dict& node) const override;
  // The dump's "image": resource name, else the source address, else "" (none: null).
  std::string imageDescription() const;

protected:
  void draw(gfx::Canvas& canvas) override;

private:
  gfx::ImagePtr image_;
  std::string source_;
  ContentMode contentMode_ = ContentMode::ScaleToFill;
};

// Where `image` of `size` is drawn inside `box` for `mode`.
gfx::Rect contentRect(ContentMode mode, gfx::Size image, const gfx::Rect& box);

}  // namespace ui
