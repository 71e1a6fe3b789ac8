/*
 * Lays out a comment row from the measured text height h. The row's frame is resized to h + 36,
 * and the text label is stretched to h + 10. The separator sits one point under the label.
 * Registration goes through a function-local static, so it happens once.
 */
#include "view/TNCommentTableViewCell.h"

#include "base/Log.h"
#include "common/TNCommon.h"
#include "ui/InterfaceLoader.h"

TNCommentTableViewCell::TNCommentTableViewCell() {
  outlets().add("name", name);
  outlets().add("time", time);
  outlets().add("title", title);
  outlets().add("seperateLineView", seperateLineView);
}

void TNCommentTableViewCell::registerInterfaceClass() {
  // A static's initializer runs once, even with several threads, so repeated calls never register
  // the factory twice.
  static const bool registered = [] {
    ui::InterfaceLoader::registerClass(kInterfaceName, [] { return std::make_shared<TNCommentTableViewCell>(); });
    return true;
  }();
  (void)registered;
}

gfx::Font TNCommentTableViewCell::textFont() { return gfx::Font::boldSystemFont(14); }

float TNCommentTableViewCell::textHeight(const std::optional<std::string>& content) {
  return TNCommon::getLabelHeight(content, kTextWidth, textFont());
}

void TNCommentTableViewCell::setCommentItemEntity(const CommentItem& comment) {
  const float h = textHeight(comment.content());
  setFrame({0, 0, 320, h + kRowExtra});
  if (name) name->setText(comment.username().value_or(""));
  if (time) time->setText(comment.time().value_or(""));
  if (title) {
    title->setFrame({kTextLeft, kTextTop, kTextWidth, h + 10});
    title->setNumberOfLines(0);
    title->setText(comment.content().value_or(""));
  }
  if (seperateLineView) {
    // Without a title label, the bottom is computed where the label would have ended. For example,
    // h = 40 gives 26 + 40 + 10 = 76, so the line goes at 77.
    const float bottom = title ? title->frame().maxY() : kTextTop + h + 10;
    seperateLineView->setFrame({kTextLeft, bottom + 1, kTextWidth, 1});
  }
  base::log("comment row height {}", h + kRowExtra);
}
