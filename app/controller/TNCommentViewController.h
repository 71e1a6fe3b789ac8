#pragma once
// The comment list of one article, shown as the drawer container's right drawer while the
// article is on screen (the article screen creates it, sets its article and drives it). The
// rows are the comments of the last successful load, each as tall as its measured text; a
// signed-in reader may post a comment from the field in the table's header. A reader who is not
// signed in sees a picture in place of the table.
//
// Two ways to load: requestData(false), a quiet load, and reloadRequestData(cb), which loads and
// then calls cb(true) once, after that load succeeds. Each load carries its own flag, so a quiet
// load that is answered while a reload is awaited never calls cb; and an answer never replaces
// the rows of a load sent after it. The row storage exists from construction: an answer that
// arrives before the view has loaded keeps its rows, and the view shows them when it loads.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/ItemModel/CommentItem.h"
#include "model/ItemModel/CommentListItem.h"
#include "root/TNRootViewController.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

class TNCommentViewController : public TNRootViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::TextFieldDelegate {
public:
  using FinishBlock = std::function<void(bool)>;
  using CommentArray = std::vector<std::shared_ptr<CommentItem>>;

  static constexpr const char* kInterfaceName = "TNCommentViewController";
  static constexpr const char* kCellIdentifier = "TNCommentTableViewCell";
  static constexpr const char* kPageSize = "1000";
  static constexpr const char* kSignInFirst = "请先登录！";
  static constexpr const char* kEmptyComment = "请输入评论内容";

  TNCommentViewController();

  const std::optional<std::string>& newsId() const { return newsId_; }
  void setNewsId(std::optional<std::string> newsId) { newsId_ = std::move(newsId); }

  // Loads the article's comments when there is an article and a session token; `fromDetail`
  // says whether finishBlock is called after this load succeeds.
  void requestData(bool fromDetail);
  // Keeps `finishBlock` (also when signed out); signed in, shows the table and loads with the
  // flag set.
  void reloadRequestData(FinishBlock finishBlock);
  // The send control: posts the field's text to "comment.php" (not signed out, not empty).
  void setComment();
  // headerView becomes the table's header.
  void addRefreshTableHeaderView();

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  float heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  bool textFieldShouldReturn(ui::TextField& textField) override;

  const std::shared_ptr<CommentListItem>& commentListItem() const { return commentListItem_; }
  const CommentArray& commentArray() const { return commentArray_; }
  const FinishBlock& finishBlock() const { return finishBlock_; }
  void setFinishBlock(FinishBlock block) { finishBlock_ = std::move(block); }
  // The flag of the latest load that was sent.
  bool isFromDetail() const { return isFromDetail_; }

  // Outlets of the interface file.
  std::shared_ptr<ui::TableView> _tableView;
  std::shared_ptr<ui::View> headerView;
  std::shared_ptr<ui::TextField> sendField;
  std::shared_ptr<ui::ImageView> _bgTableView;
  std::shared_ptr<ui::ImageView> emptyShowImg;
  std::shared_ptr<ui::Button> sendBtn;
  std::shared_ptr<ui::TextField> commentField;
  std::shared_ptr<ui::Button> sendCommentBtn;

protected:
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

private:
  void didReceiveList(const std::shared_ptr<CommentListItem>& list);
  void setTableShown(bool shown);
  void resignField();

  std::optional<std::string> newsId_;
  std::shared_ptr<CommentListItem> commentListItem_;
  CommentArray commentArray_;
  std::vector<float> rowHeights_;   // h + 36 of each entry, measured when the rows arrive
  FinishBlock finishBlock_;
  bool isFromDetail_ = false;
  unsigned lastSent_ = 0;      // serial of the latest load sent
  unsigned lastApplied_ = 0;   // serial of the load whose rows are shown
};
