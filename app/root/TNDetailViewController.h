#pragma once
// The article screen: the service's page of one article (a feed row's news item, or the
// carousel's advertised item) in a web view, a black comment bar at the bottom (field, comment
// button, share button) and a floating back button above the bar's right end. Scrolling more
// than 25 points into the page slides the bars away (comment bar, back button, navigation
// bar); scrolling more than 25 points back brings them again.
//
// While the screen is shown its comment list is the drawer container's right drawer; the
// navigation bar's right button (and a successful post) opens it. The back buttons go back in
// the page's history first and leave the screen when there is none.
//
// Geometry is fixed when the view loads: V is the view's height at that moment; the bar rests
// at C + 20 - 44 (C: 548 on a tall screen, 460 otherwise) once the keyboard or the scroll rules
// have moved it. The platform does not inset scroll views for the bars as the phone's does, so
// the screen keeps the page's top inset at the bars above it: 64 points with the navigation bar
// and 20 without, where a page pulled back to its top comes to rest (at -20) with the bars away.
//
// The screen observes the keyboard from creation to destruction, whichever field raised it.

#include <memory>
#include <optional>
#include <string>

#include "base/NotificationCenter.h"
#include "model/ItemModel/DmItem.h"
#include "model/ItemModel/NewsItem.h"
#include "root/TNRootViewController.h"
#include "ui/Button.h"
#include "ui/TextField.h"
#include "ui/WebView.h"

class TNCommentViewController;

class TNDetailViewController : public TNRootViewController,
                               public ui::TextFieldDelegate,
                               public ui::WebViewDelegate,
                               public ui::ScrollViewDelegate {
public:
  static constexpr float kBarHeight = 44;
  static constexpr double kBarSeconds = 0.2;
  static constexpr int kScrollDecision = 25;        // points beyond which a scroll hides or shows
  static constexpr double kTopRestOffset = -20.0;   // where a page pulled to its top rests, bars away
  static constexpr const char* kSignInFirst = "请先登录！";
  static constexpr const char* kShareContent = "我发现一款TALUNO移动应用，很不错的，你也看看";
  static constexpr const char* kShareDescription = "非常好";

  TNDetailViewController();
  ~TNDetailViewController() override;

  const std::shared_ptr<NewsItem>& item() const { return item_; }
  void setItem(std::shared_ptr<NewsItem> item) { item_ = std::move(item); }
  const std::shared_ptr<DmItem>& dmItem() const { return dmItem_; }
  void setDmItem(std::shared_ptr<DmItem> item) { dmItem_ = std::move(item); }
  bool isDmBool() const { return isDmBool_; }
  void setIsDmBool(bool on) { isDmBool_ = on; }
  const std::string& detailUrl() const { return detailUrl_; }
  void setDetailUrl(std::string url) { detailUrl_ = std::move(url); }

  // The article: the advertised item when isDmBool, otherwise the news item.
  std::string articleId() const;
  std::optional<std::string> articleTitle() const;
  std::optional<std::string> articleImg() const;

  // Web history back, or close the right drawer and then leave.
  void back();
  // Signed in: reload the comment list and open the drawer once it has arrived; signed out:
  // toggle the drawer at once.
  void comment();
  // Posts the bar's text as a comment (signed in only).
  void send();
  void shareBtnClick();
  void keyboardWillShow(const base::Notification& note);
  void keyboardWillHide(const base::Notification& note);
  void hideSendView();
  void showSendView();

  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
  bool textFieldShouldReturn(ui::TextField& textField) override;

  // The views and the list. _sendView and _comment are the fields behind the operations of the
  // same name (sendView(v) builds the bar, comment() shows the list).
  std::shared_ptr<ui::WebView> webView;
  std::shared_ptr<ui::View> _sendView;
  std::shared_ptr<ui::TextField> sendField;
  std::shared_ptr<ui::Button> backBottomBtn;
  std::shared_ptr<TNCommentViewController> _comment;
  // The page's vertical offset, in whole points, at the last hide or show decision.
  int32_t _lastPosition = 0;

protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

private:
  // The bar and the floating back button, placed by V, the view's height at load.
  void sendView(float v);
  void addBackView(float v);
  void setUpNavigationItem();
  void setTopInset(float inset);

  std::shared_ptr<NewsItem> item_;
  std::shared_ptr<DmItem> dmItem_;
  bool isDmBool_ = false;
  std::string detailUrl_;
  std::shared_ptr<int> keyboardObservation_ = std::make_shared<int>(0);
};
