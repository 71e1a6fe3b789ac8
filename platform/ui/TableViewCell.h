#pragma once
// A row of a table: a content view holding the row's views, an optional text label (the
// default style), a selection style and a highlighted/selected state drawn as a tint.

#include <memory>
#include <string>

#include "ui/Label.h"
#include "ui/View.h"

namespace ui {

enum class TableViewCellStyle { Default = 0 };
enum class TableViewCellSelectionStyle { None = 0, Blue = 1, Gray = 2 };

class TableViewCell : public View {
public:
  explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});
  std::string className() const override { return "TableViewCell"; }

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }
  // Subviews of a row go here; it fills the cell.
  const std::shared_ptr<View>& contentView() const { return contentView_; }
  // The default style's text label (created on first use, inside the content view).
  Label& textLabel();
  TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(TableViewCellSelectionStyle s) { selectionStyle_ = s; }
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted, bool animated);
  // Called before the table hands the cell out again from its reuse queue.
  virtual void prepareForReuse() {}
  // Called once after a cell was built from an interface file (outlets bound).
  virtual void awakeFromInterface() {}

  void layoutSubviews() override;
  // Interface files give the cell's views: they become children of the content view.
  void adoptInterfaceSubviews();

  // The table draws a separator line at the bottom of the cell with this colour (none: no line).
  void setSeparatorColor(std::optional<gfx::Color> c);

protected:
  void draw(gfx::Canvas& canvas) override;

private:
  friend class TableView;
  bool seenByTable_ = false;
  std::optional<gfx::Color> separator_;
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_;
  TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Blue;
  bool selected_ = false;
  bool highlighted_ = false;
};

}  // namespace ui
