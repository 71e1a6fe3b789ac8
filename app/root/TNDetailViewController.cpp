/*
 * Implements the article screen. The constructor subscribes to keyboard show and hide notices
 * under the keyboardObservation_ token, and the destructor removes that token. viewDidLoad reads
 * the view's height V once and builds, in this order, the navigation buttons, the web view with
 * the article page's address, the comment bar and the floating back button, so the last two sit
 * above the page. Scroll callbacks compare whole-point offsets with _lastPosition to hide or show
 * the bars and to reset the page's top inset. viewWillAppear installs the comment list as the
 * right drawer, and comment() and send() rely on it.
 */
#include "root/TNDetailViewController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Log.h"
#include "common/TNCommentPost.h"
#include "common/TNCommon.h"
#include "controller/TNCommentViewController.h"
#include "extendUI/BarButtonItemAddition.h"
#include "extendUI/ViewAddition.h"
#include "kit/DrawerController.h"
#include "model/ItemModel/UserAccount.h"
#include "model/requestModel/TNRequestManager.h"
#include "ui/Animation.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/NavigationController.h"

namespace {

// The page's top inset while the navigation bar shows, so the page starts below it.
constexpr float kNavigationBarBottom = 64;   // status bar and navigation bar
// The page's top inset once the bars have slid away.
constexpr float kStatusBarBottom = 20;

// A vertical offset in whole points, truncated towards zero (held within 32 bits).
int32_t wholePoints(float offset) {
  // NaN counts as offset 0, so it never triggers a hide or show on its own.
  if (std::isnan(offset)) return 0;
  constexpr double kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  // Clamped in double before truncating, so any float maps into int32: -12.7 gives -12 and 3e10
  // gives INT32_MAX.
  return static_cast<int32_t>(std::trunc(std::clamp(static_cast<double>(offset), kMin, kMax)));
}

// The keyboard's end frame is expected as a four-number array of x, y, width and height; any other
// shape gives nullopt, and keyboardWillShow then does nothing.
std::optional<gfx::Rect> rectOf(const base::Value& value) {
  if (!value.isArray() || value.size() != 4) return std::nullopt;
  const auto at = [&](int i) { return static_cast<float>(value[i].asDouble()); };
  return gfx::Rect(at(0), at(1), at(2), at(3));
}

}  // namespace

TNDetailViewController::TNDetailViewController() {
  auto& centre = base::NotificationCenter::defaultCenter();
  // The handlers capture this without ownership; the destructor removes the shared token, so they
  // cannot run after destruction.
  centre.addObserver(keyboardObservation_, ui::kKeyboardWillShowNotification,
                     [this](const base::Notification& note) { keyboardWillShow(note); });
  centre.addObserver(keyboardObservation_, ui::kKeyboardWillHideNotification,
                     [this](const base::Notification& note) { keyboardWillHide(note); });
}

TNDetailViewController::~TNDetailViewController() {
  base::NotificationCenter::defaultCenter().removeObserver(keyboardObservation_.get());
}

std::string TNDetailViewController::articleId() const {
  // The advertised item's id comes from newsid() and the news item's from news_id(); a missing
  // item or a missing id gives an empty string.
  if (isDmBool_) return dmItem_ ? dmItem_->newsid().value_or("") : std::string();
  return item_ ? item_->news_id().value_or("") : std::string();
}

std::optional<std::string> TNDetailViewController::articleTitle() const {
  if (isDmBool_) return dmItem_ ? std::optional<std::string>(dmItem_->title()) : std::nullopt;
  return item_ ? std::optional<std::string>(item_->title()) : std::nullopt;
}

std::optional<std::string> TNDetailViewController::articleImg() const {
  if (isDmBool_) return dmItem_ ? std::optional<std::string>(dmItem_->img()) : std::nullopt;
  return item_ ? std::optional<std::string>(item_->img()) : std::nullopt;
}

void TNDetailViewController::loadView() {
  TNRootViewController::loadView();
  view()->setBackgroundColor(gfx::Color::black());
}

void TNDetailViewController::viewDidLoad() {
  TNRootViewController::viewDidLoad();
  const auto& root = viewIfLoaded();
  // The only read of the height: the bar and the back button are placed from it and are not moved
  // again if the view is resized.
  const float v = root->frame().height();   // V: the geometry is fixed at load
  setUpNavigationItem();

  webView = std::make_shared<ui::WebView>(gfx::Rect{0, 0, 320, v});
  webView->setOwner(className());
  webView->setDelegate(weakAs<ui::WebViewDelegate>());
  webView->setBackgroundColor(gfx::Color::clear());
  const auto& page = webView->scrollView();
  // Offset -64 puts the top of the page just below the navigation bar.
  setTopInset(kNavigationBarBottom);   // before the delegate: placing the page is no scroll
  page->setContentOffset({0, -kNavigationBarBottom});
  page->setDelegate(weakAs<ui::ScrollViewDelegate>());
  page->setBackgroundColor(gfx::Color::clear());

  // Also kept for sharing, so shareBtnClick sends an empty address until the view has loaded.
  detailUrl_ = TNRequestManager::articlePageAddress(articleId(), UserAccount::instance()->model());
  webView->loadRequest(detailUrl_);
  root->addSubview(webView);

  sendView(v);
  addBackView(v);
}

void TNDetailViewController::setUpNavigationItem() {
  auto back = BarButtonItemAddition::backBarButtonItemWithTitle(
      "", weakly<TNDetailViewController>([](TNDetailViewController& self) { self.back(); }), ui::ControlEvent::TouchUpInside);
  auto comments = BarButtonItemAddition::rightBarButtonItemWithTitle(
      "", weakly<TNDetailViewController>([](TNDetailViewController& self) { self.comment(); }), ui::ControlEvent::TouchUpInside);
  auto logo = TNCommon::addImageView({0, 0, 95, 18}, "TALUNO_LOGO.png");
  // They sit in the bar, outside this screen's view: name their owner for the dump.
  for (const auto& v : {back->customView(), comments->customView(), std::shared_ptr<ui::View>(logo)}) {
    // A bar item may have no custom view; those are skipped.
    if (v) v->setOwner(className());
  }
  navigationItem().setLeftBarButtonItem(back);
  navigationItem().setRightBarButtonItem(comments);
  navigationItem().setTitleView(logo);
}

void TNDetailViewController::sendView(float v) {
  // The bar sits at V - 44; with V = 568 its top is at 524.
  _sendView = std::make_shared<ui::View>(gfx::Rect{0, v - kBarHeight, 320, kBarHeight});
  _sendView->setBackgroundColor(gfx::Color::black());
  _sendView->setUserInteractionEnabled(true);
  _sendView->setOwner(className());
  viewIfLoaded()->addSubview(_sendView);

  auto border = TNCommon::addImageView({5, 7, 320 - 90, 40}, "contextBorder.png");
  border->setOwner(className());
  _sendView->addSubview(border);

  sendField = std::make_shared<ui::TextField>(gfx::Rect{5, 3, 320 - 90, 40});
  sendField->setBorderStyle(ui::TextBorderStyle::None);
  sendField->setReturnKeyType(ui::ReturnKeyType::Done);
  sendField->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
  sendField->setDelegate(weakAs<ui::TextFieldDelegate>());
  sendField->setPlaceholder("");
  sendField->setOwner(className());
  _sendView->addSubview(sendField);

  // The comment button starts at x = 245 and the share button at x = 285, both right of the
  // 230-point field.
  auto commentButton = std::make_shared<ui::Button>(gfx::Rect{320 - 75, 13, 30.5f, 17.5f});
  commentButton->setBackgroundImage(gfx::Image::named("context.png"));
  commentButton->setTitleColor(gfx::Color::white());
  commentButton->addTarget(weakly<TNDetailViewController>([](TNDetailViewController& self) { self.send(); }), ui::ControlEvent::TouchUpInside);
  commentButton->setOwner(className());
  _sendView->addSubview(commentButton);

  auto shareButton = std::make_shared<ui::Button>(gfx::Rect{320 - 35, 10, 25, 20});
  shareButton->setBackgroundImage(gfx::Image::named("contextShare.png"));
  shareButton->addTarget(weakly<TNDetailViewController>([](TNDetailViewController& self) { self.shareBtnClick(); }),
                         ui::ControlEvent::TouchUpInside);
  shareButton->setOwner(className());
  _sendView->addSubview(shareButton);
}

void TNDetailViewController::addBackView(float v) {
  // With V = 568 the button spans 449 to 514, ten points above the bar's top at 524.
  backBottomBtn = std::make_shared<ui::Button>(gfx::Rect{320 - 75, v - 119, 65, 65});
  backBottomBtn->setBackgroundImage(gfx::Image::named("detail_Back"));
  backBottomBtn->addTarget(weakly<TNDetailViewController>([](TNDetailViewController& self) { self.back(); }), ui::ControlEvent::TouchUpInside);
  backBottomBtn->setOwner(className());
  viewIfLoaded()->addSubview(backBottomBtn);
}

void TNDetailViewController::viewWillAppear(bool animated) {
  TNRootViewController::viewWillAppear(animated);
  // The list is made once and kept. Each appearance installs it as the right drawer, in place of
  // the profit screen, then points it at this article and asks for its comments.
  if (!_comment) _comment = std::make_shared<TNCommentViewController>();
  if (auto drawer = kit::DrawerController::of(*this)) drawer->setRightDrawerViewController(_comment);
  _comment->setNewsId(articleId());
  _comment->requestData(false);
}

void TNDetailViewController::back() {
  // Page history first: a tap only leaves the screen when the web view cannot go back.
  if (webView && webView->canGoBack()) {
    webView->goBack();
    return;
  }
  auto leave = [weak = weakAs<TNDetailViewController>()](bool) {
    auto self = weak.lock();
    auto nav = self ? self->navigationController() : nullptr;
    // Only while this screen is on top: a second tap before the first pop must not pop another.
    if (nav && nav->topViewController() == self) nav->popViewController(true);
  };
  if (auto drawer = kit::DrawerController::of(*this)) {
    // The right drawer closes first; the screen is popped in the closing's completion.
    drawer->closeDrawerAnimated(true, leave);
  } else {
    // Without a drawer container the screen leaves at once.
    leave(true);
  }
}

void TNDetailViewController::comment() {
  base::log("TNDetailViewController: comments asked for");
  auto drawer = kit::DrawerController::of(*this);
  if (!UserAccount::instance()->isLogin()) {
    // Signed out, nothing is loaded and the drawer opens straight away.
    if (drawer) drawer->toggleDrawerSide(kit::DrawerController::Side::Right, true);
    return;
  }
  // Null until viewWillAppear has run.
  if (!_comment) return;
  _comment->reloadRequestData([weak = weakAs<TNDetailViewController>()](bool loaded) {
    auto self = weak.lock();
    if (!loaded || !self) return;
    // The list arrived: open it, as long as it is still this article's drawer.
    auto drawer = kit::DrawerController::of(*self);
    // Another article screen may have installed its own list meanwhile; the drawer is only opened
    // if it still holds this one.
    if (drawer && drawer->rightDrawerViewController() == self->_comment)
      drawer->toggleDrawerSide(kit::DrawerController::Side::Right, true);
  });
}

void TNDetailViewController::send() {
  auto account = UserAccount::instance();
  if (!account->isLogin()) {
    // Signed out, nothing is posted and the text stays in the field.
    showNotice(kSignInFirst);
    return;
  }
  auto weak = weakAs<TNDetailViewController>();
  TNCommentPost::post(
      account->session_id().value_or(""), articleId(), sendField ? sendField->text() : std::string(),
      [weak](const std::optional<std::string>& result) {
        auto self = weak.lock();
        if (!self) return;
        // On success: clear the field, show any message, reload and open the list through
        // comment(), then dismiss the keyboard.
        if (self->sendField) self->sendField->setText("");
        if (result) self->showNotice(*result);
        self->comment();
        if (self->sendField) self->sendField->resignFirstResponder();
      },
      [weak](const std::string& message) {
        // On failure only the message shows; the typed text is kept for another try.
        if (auto self = weak.lock()) self->showNotice(message);
      });
}

void TNDetailViewController::shareBtnClick() {
  TNCommon::showShareMainViewWithContent(kShareContent, articleTitle().value_or(""), articleImg().value_or(""),
                                         detailUrl_, kShareDescription, {22, 23, 0});
}

void TNDetailViewController::keyboardWillShow(const base::Notification& note) {
  const auto& root = viewIfLoaded();
  auto end = rectOf(note.userInfo[ui::kKeyboardFrameEndUserInfoKey]);
  if (!root || !_sendView || !end) return;
  // Converted from window coordinates into the view's, then the bar's top is set 44 points above
  // the keyboard's top: a keyboard top at 352 puts the bar at 308.
  const gfx::Rect keyboard = root->convertRect(*end, nullptr);
  ui::animate(kBarSeconds, [&] { ViewAddition::setOrigin(*_sendView, {0, keyboard.y() - kBarHeight}); });
}

void TNDetailViewController::keyboardWillHide(const base::Notification&) {
  const auto& root = viewIfLoaded();
  if (!root || !_sendView) return;
  // The bar's resting place: with C = 548 it is 548 + 20 - 44 = 524.
  const float bottom = contentHeight() + 20 - _sendView->frame().height();
  ui::animate(kBarSeconds, [&] { ViewAddition::setOrigin(*_sendView, {0, bottom}); });
  base::log("TNDetailViewController: keyboard away, view height {}", root->frame().height());
}

void TNDetailViewController::hideSendView() {
  if (!_sendView) return;
  ui::animate(kBarSeconds, [&] {
    // The bar's top goes to C + 20, 568 on a tall screen, so the whole bar is below the view.
    ViewAddition::setOrigin(*_sendView, {0, contentHeight() + 20});
    if (backBottomBtn) backBottomBtn->setHidden(true);
  });
  if (auto nav = navigationController()) nav->setNavigationBarHidden(true, true);
  // With the navigation bar hidden, the page's top moves up under the status bar only.
  setTopInset(kStatusBarBottom);
}

void TNDetailViewController::showSendView() {
  if (!_sendView) return;
  ui::animate(kBarSeconds, [&] {
    ViewAddition::setOrigin(*_sendView, {0, contentHeight() + 20 - _sendView->frame().height()});
    if (backBottomBtn) backBottomBtn->setHidden(false);
  });
  if (auto nav = navigationController()) nav->setNavigationBarHidden(false, true);
  setTopInset(kNavigationBarBottom);
}

void TNDetailViewController::setTopInset(float inset) {
  // Nothing to do before viewDidLoad has made the web view.
  if (!webView) return;
  const auto& page = webView->scrollView();
  gfx::EdgeInsets insets = page->contentInset();
  insets.top = inset;
  page->setContentInset(insets);
}

void TNDetailViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  const int32_t p = wholePoints(scrollView.contentOffset().y);
  // The difference is taken in 64 bits, so even INT32_MIN to INT32_MAX cannot overflow.
  const int64_t moved = int64_t{p} - int64_t{_lastPosition};
  // _lastPosition moves only when a decision is made, so small moves add up: from 0, reaching 30
  // hides (last becomes 30), 10 does nothing (-20), 4 shows (-26).
  if (moved > kScrollDecision) {
    _lastPosition = p;
    // The keyboard goes first so the bar does not stay raised above it.
    if (sendField) sendField->resignFirstResponder();
    hideSendView();
  } else if (-moved > kScrollDecision) {
    _lastPosition = p;
    showSendView();
  }
}

void TNDetailViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
  base::log("TNDetailViewController: drag ended at {}", scrollView.contentOffset().y);
}

void TNDetailViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  const float y = scrollView.contentOffset().y;
  base::log("TNDetailViewController: deceleration ended at {}", y);
  // An exact match with -20, where a page pulled to its top rests while the inset is 20, brings
  // the bars back.
  if (static_cast<double>(y) == kTopRestOffset) showSendView();
}

bool TNDetailViewController::textFieldShouldReturn(ui::TextField& textField) {
  // Done only dismisses the keyboard; posting needs the comment button.
  textField.resignFirstResponder();
  return true;
}
