#pragma once
// A row of an article's comment list, from the interface file "TNCommentTableViewCell": the
// commenter's name and the time on top, the comment below them on as many lines as it needs
// (h, measured in the bold 14-point system font at 255 points), and a one-point line under
// the text. The row is h + 36 points high; the commenter's picture is not shown.

#include <memory>
#include <optional>
#include <string>

#include "gfx/Font.h"
#include "model/ItemModel/CommentItem.h"
#include "ui/InterfaceOwner.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class TNCommentTableViewCell : public ui::TableViewCell, public ui::InterfaceOwner {
public:
  static constexpr const char* kInterfaceName = "TNCommentTableViewCell";
  static constexpr float kTextLeft = 55;
  static constexpr float kTextTop = 26;
  static constexpr float kTextWidth = 255;
  static constexpr float kRowExtra = 36;   // everything in a row but the text

  TNCommentTableViewCell();
  // Lets interface files name this class ("class": "TNCommentTableViewCell"); idempotent.
  static void registerInterfaceClass();

  std::string interfaceOwnerName() const override { return "TNCommentTableViewCell"; }
  void awakeFromInterface() override { awakeFromNib(); }
  void awakeFromNib() {}

  // The measured height h of a comment's text (0 when it has none).
  static gfx::Font textFont();
  static float textHeight(const std::optional<std::string>& content);

  // Lays the row out for the comment and fills it.
  void setCommentItemEntity(const CommentItem& comment);

  std::shared_ptr<ui::Label> name;
  std::shared_ptr<ui::Label> time;
  std::shared_ptr<ui::Label> title;
  std::shared_ptr<ui::View> seperateLineView;
};
