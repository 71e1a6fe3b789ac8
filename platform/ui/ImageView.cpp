/*
 * Sizes, places and draws one image. contentRect maps the image size to a destination rectangle
 * for the content mode, and draw clips only when that rectangle spills past the view. The source
 * text travels with the image for dumps.
 */
#include "ui/ImageView.h"

#include <algorithm>

#include "gfx/Canvas.h"

namespace ui {

ImageView::ImageView(gfx::Rect frame) : View(frame) { setUserInteractionEnabled(false); }

// A null image gives a zero-sized frame.
ImageView::ImageView(gfx::ImagePtr image) : View(gfx::Rect(0, 0, image ? image->size().width : 0, image ? image->size().height : 0)) {
  setUserInteractionEnabled(false);
  image_ = std::move(image);
}

void ImageView::setImage(gfx::ImagePtr image) {
  if (image == image_) return;
  image_ = std::move(image);
  // The source described the old image, so it is dropped with it.
  if (!image_) source_.clear();
  setNeedsDisplay();
}

void ImageView::setContentMode(ContentMode mode) {
  if (mode == contentMode_) return;
  contentMode_ = mode;
  setNeedsDisplay();
}

// The image's own size whatever size is offered; zero without an image.
gfx::Size ImageView::sizeThatFits(gfx::Size size) const { return image_ ? image_->size() : gfx::Size{}; }

gfx::Rect contentRect(ContentMode mode, gfx::Size img, const gfx::Rect& box) {
  // An empty image size would divide by zero, so the image fills the box.
  if (img.width <= 0 || img.height <= 0) return box;
  float sx = box.width() / img.width, sy = box.height() / img.height;
  auto centred = [&](float w, float h) { return gfx::Rect(box.midX() - w / 2, box.midY() - h / 2, w, h); };
  switch (mode) {
    case ContentMode::ScaleToFill: return box;
    case ContentMode::ScaleAspectFit: {
      // Example: box 100 x 50 and image 200 x 200 give sx 0.5 and sy 0.25; fit uses 0.25, which
      // gives a 50 x 50 rectangle at (25, 0).
      float s = std::min(sx, sy);
      return centred(img.width * s, img.height * s);
    }
    case ContentMode::ScaleAspectFill: {
      // The same case with fill uses 0.5, which gives a 100 x 100 rectangle at (0, -25).
      float s = std::max(sx, sy);
      return centred(img.width * s, img.height * s);
    }
    case ContentMode::Center: return centred(img.width, img.height);
    case ContentMode::Top: return {box.midX() - img.width / 2, box.y(), img.width, img.height};
    case ContentMode::Bottom: return {box.midX() - img.width / 2, box.maxY() - img.height, img.width, img.height};
    case ContentMode::Left: return {box.x(), box.midY() - img.height / 2, img.width, img.height};
    case ContentMode::Right: return {box.maxX() - img.width, box.midY() - img.height / 2, img.width, img.height};
  }
  return box;
}

void ImageView::draw(gfx::Canvas& canvas) {
  if (!image_) return;
  gfx::Rect box(0, 0, frame().width(), frame().height());
  gfx::Rect dest = contentRect(contentMode_, image_->size(), box);
  // Clipping is needed only when the image is larger than the box in some direction.
  bool overflow = !(dest == box) && (dest.width() > box.width() || dest.height() > box.height());
  if (overflow && clipsToBounds()) {
    canvas.save();
    canvas.clip(box);
    canvas.drawImage(*image_, dest);
    canvas.restore();
  } else {
    canvas.drawImage(*image_, dest);
  }
}

std::string ImageView::imageDescription() const {
  if (!image_) return {};
  // A named resource wins over the source text.
  if (!image_->name().empty()) return image_->name();
  return source_;
}

void ImageView::dumpFields(base::Value::Dict& node) const {
  node.set("image", image_ ? base::Value(imageDescription()) : base::Value());
}

}  // namespace ui
