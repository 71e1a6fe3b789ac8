/*
 * The constructor binds outlets by name from the interface file. An outlet may stay null, so each
 * use is checked. requestData sends a list request tagged with a serial number. Its answer
 * replaces the rows only if the serial is newer than lastApplied_. didReceiveList then rebuilds
 * commentArray_ and rowHeights_ together, and the table data source methods read them by row.
 * setComment posts the field's text and, on success, starts a quiet reload.
 */
#include "controller/TNCommentViewController.h"

#include "base/Log.h"
#include "common/TNCommentPost.h"
#include "common/TNInterfaceCell.h"
#include "model/ItemModel/UserAccount.h"
#include "model/requestModel/TNRequestManager.h"
#include "view/TNCommentTableViewCell.h"

namespace {

// A null view is skipped, so outlets the interface file did not fill need no check.
void setShown(const std::shared_ptr<ui::View>& view, bool shown) {
  if (view) view->setHidden(!shown);
}

}  // namespace

TNCommentViewController::TNCommentViewController() : TNRootViewController(kInterfaceName) {
  // These pointers are filled when the interface file is read. Until then they are null.
  outlets().add("_tableView", _tableView);
  outlets().add("headerView", headerView);
  outlets().add("sendField", sendField);
  outlets().add("_bgTableView", _bgTableView);
  outlets().add("emptyShowImg", emptyShowImg);
  outlets().add("sendBtn", sendBtn);
  outlets().add("commentField", commentField);
  outlets().add("sendCommentBtn", sendCommentBtn);
  // The interface file's send control is wired to setComment through this action name.
  actions().add("setComment:", [this] { setComment(); });
}

void TNCommentViewController::viewDidLoad() {
  TNRootViewController::viewDidLoad();
  // The rows are kept from construction on: an answer that came before the view is shown now.
  if (sendField) sendField->setDelegate(weakAs<ui::TextFieldDelegate>());
  // Without a table, the data source and delegate are never set, so no rows ever show.
  if (!_tableView) {
    base::log("TNCommentViewController: the interface file gave no table");
    return;
  }
  _tableView->setFrame({0, 0, 320, contentHeight()});
  _tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  _tableView->setBackgroundColor(gfx::Color::black());
  _tableView->setDataSource(weakAs<ui::TableViewDataSource>());
  _tableView->setDelegate(weakAs<ui::TableViewDelegate>());
  addRefreshTableHeaderView();
  // Shows any rows that arrived before the view loaded.
  _tableView->reloadData();
}

void TNCommentViewController::addRefreshTableHeaderView() {
  if (_tableView) _tableView->setTableHeaderView(headerView);
}

void TNCommentViewController::viewDidAppear(bool animated) {
  TNRootViewController::viewDidAppear(animated);
  // Signed in, the table shows and the background picture hides; signed out, the reverse. The
  // empty picture is hidden on each appearance until the next answer sets it.
  const bool signedIn = UserAccount::instance()->isLogin();
  setShown(_bgTableView, !signedIn);
  setTableShown(signedIn);
  setShown(emptyShowImg, false);
}

void TNCommentViewController::setTableShown(bool shown) { setShown(_tableView, shown); }

void TNCommentViewController::resignField() {
  if (sendField) sendField->resignFirstResponder();
}

void TNCommentViewController::requestData(bool fromDetail) {
  const auto& sign = UserAccount::instance()->session_id();
  // With no article, no token or an empty token, no request is sent. lastSent_ and isFromDetail_
  // keep their values.
  if (!newsId_ || !sign || sign->empty()) return;
  isFromDetail_ = fromDetail;
  // Two loads sent as serials 1 and 2: if answer 2 arrives first, lastApplied_ becomes 2, and
  // answer 1 is then dropped because 1 is not greater than 2.
  const unsigned serial = ++lastSent_;
  // One request asks for page 1 with a page size of 1000.
  TNRequestManager::Parameters form{{"sign", *sign}, {"newsid", *newsId_}, {"pageid", "1"}, {"pagesize", kPageSize}};
  auto weak = weakAs<TNCommentViewController>();
  TNRequestManager::sharedRequest()->requestCommentListWithParameterWithBlock(
      form,
      [weak, serial, fromDetail](const std::shared_ptr<CommentListItem>& list) {
        auto self = weak.lock();
        if (!self) return;
        // An answer to a load sent before the one whose rows are shown brings older rows.
        if (serial > self->lastApplied_) {
          self->lastApplied_ = serial;
          self->didReceiveList(list);
        }
        // The flag belongs to this request. finishBlock runs for any successful answer to a load
        // sent with true, even one whose rows were dropped as older.
        if (fromDetail && self->finishBlock_) self->finishBlock_(true);
      },
      [weak](const std::string& message) {
        // A failed load only shows the message. finishBlock is not called.
        if (auto self = weak.lock()) self->showNotice(message);
      });
}

void TNCommentViewController::didReceiveList(const std::shared_ptr<CommentListItem>& list) {
  commentListItem_ = list;
  commentArray_.clear();
  rowHeights_.clear();
  if (list && list->commentArray()) {
    for (const auto& comment : *list->commentArray()) {
      // Null entries are skipped in both vectors, so rowHeights_[i] always belongs to
      // commentArray_[i].
      if (!comment) continue;
      commentArray_.push_back(comment);
      rowHeights_.push_back(TNCommentTableViewCell::textHeight(comment->content()) + TNCommentTableViewCell::kRowExtra);
    }
  }
  // The empty picture shows exactly when the answer has no comments.
  setShown(emptyShowImg, commentArray_.empty());
  setTableShown(true);
  if (_tableView) _tableView->reloadData();
}

void TNCommentViewController::reloadRequestData(FinishBlock finishBlock) {
  // The callback is stored before the sign-in check, so a signed-out call keeps it but sends
  // nothing.
  finishBlock_ = std::move(finishBlock);
  if (!UserAccount::instance()->isLogin()) return;
  setShown(_bgTableView, false);
  setTableShown(true);
  requestData(true);
  resignField();
}

void TNCommentViewController::setComment() {
  auto account = UserAccount::instance();
  if (!account->isLogin()) {
    showNotice(kSignInFirst);
    return;
  }
  // A missing field counts as empty text, which shows the empty-comment notice.
  const std::string text = sendField ? sendField->text() : std::string();
  if (text.empty()) {
    showNotice(kEmptyComment);
    return;
  }
  auto weak = weakAs<TNCommentViewController>();
  TNCommentPost::post(
      account->session_id().value_or(""), newsId_.value_or(""), text,
      [weak](const std::optional<std::string>& result) {
        auto self = weak.lock();
        if (!self) return;
        if (self->sendField) self->sendField->setText("");
        if (result) self->showNotice(*result);
        self->resignField();
        // After a successful post, the reload is quiet (false), so finishBlock is not called for
        // it.
        self->requestData(false);
      },
      [weak](const std::string& message) {
        auto self = weak.lock();
        if (!self) return;
        self->showNotice(message);
        self->resignField();
      });
}

int TNCommentViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(commentArray_.size()); }

float TNCommentViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  const auto row = static_cast<size_t>(indexPath.row);
  // A row outside the measured heights falls back to kRowExtra.
  return indexPath.row >= 0 && row < rowHeights_.size() ? rowHeights_[row] : TNCommentTableViewCell::kRowExtra;
}

std::shared_ptr<ui::TableViewCell> TNCommentViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  ui::IndexPath indexPath) {
  auto row = TNInterfaceCell::dequeue<TNCommentTableViewCell>(tableView, kCellIdentifier, className());
  const auto r = static_cast<size_t>(indexPath.row);
  // A row outside the list is returned as dequeued, without content set.
  if (indexPath.row >= 0 && r < commentArray_.size()) row->setCommentItemEntity(*commentArray_[r]);
  return row;
}

void TNCommentViewController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
}

// Any scroll of the table closes the keyboard.
void TNCommentViewController::scrollViewDidScroll(ui::ScrollView&) { resignField(); }

bool TNCommentViewController::textFieldShouldReturn(ui::TextField& textField) {
  // Return only closes the keyboard; it does not post the comment.
  textField.resignFirstResponder();
  return true;
}
