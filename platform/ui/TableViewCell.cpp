/*
 * Builds the view for one table row. The cell owns a content view that layoutSubviews stretches
 * over the whole cell, plus a text label made only when first asked for. draw paints a grey tint
 * while the cell is selected or highlighted, and a separator line when a colour is set.
 */
#include "ui/TableViewCell.h"

#include "gfx/Canvas.h"

namespace ui {

TableViewCell::TableViewCell(TableViewCellStyle, std::string reuseIdentifier)
    : View({0, 0, 320, 44}), reuseIdentifier_(std::move(reuseIdentifier)), contentView_(std::make_shared<View>()) {
  setBackgroundColor(gfx::Color::white());
  contentView_->setFrame({0, 0, 320, 44});
  addSubview(contentView_);
}

Label& TableViewCell::textLabel() {
  if (!textLabel_) {
    textLabel_ = std::make_shared<Label>();
    textLabel_->setFont(gfx::Font::systemFont(18));
    contentView_->addSubview(textLabel_);
    // Lays out at once so the new label gets its frame right away: 15 points in from each side,
    // full height.
    layoutSubviews();
  }
  return *textLabel_;
}

void TableViewCell::setSelected(bool selected, bool) {
  if (selected == selected_) return;
  selected_ = selected;
  setNeedsDisplay();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  setNeedsDisplay();
}

void TableViewCell::layoutSubviews() {
  gfx::Rect b(0, 0, frame().width(), frame().height());
  contentView_->setFrame(b);
  if (textLabel_) textLabel_->setFrame({15, 0, b.width() - 30, b.height()});
}

void TableViewCell::adoptInterfaceSubviews() {
  // Collects the children first because moving each one into the content view takes it out of this
  // cell's subviews while they are being walked.
  std::vector<std::shared_ptr<View>> children;
  for (auto& v : subviews())
    if (v != contentView_) children.push_back(v);
  for (auto& v : children) contentView_->addSubview(v);
  layoutSubviews();
}

void TableViewCell::setSeparatorColor(std::optional<gfx::Color> c) {
  if (c == separator_) return;
  separator_ = c;
  setNeedsDisplay();
}

void TableViewCell::draw(gfx::Canvas& canvas) {
  float w = frame().width(), h = frame().height();
  // A selection style of None suppresses the tint for both the selected and the highlighted state.
  if (selectionStyle_ != TableViewCellSelectionStyle::None && (selected_ || highlighted_))
    canvas.fillRect({0, 0, w, h}, gfx::Color::fromHex(0xD9D9D9));
  // The line is half a point high at the cell's bottom edge and starts at x 15.
  if (separator_) canvas.fillRect({15, h - 0.5f, w - 15, 0.5f}, *separator_);
}

}  // namespace ui
