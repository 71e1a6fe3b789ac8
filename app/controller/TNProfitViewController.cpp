/*
 * Lists profits page by page. Each appearance while signed in resets to page 1 and requests it.
 * Every request gets a serial and becomes the awaited one, and mine() lets through just one answer
 * for the awaited serial. didReceivePage either replaces or appends rows, depending on
 * requestStyle_. It sets _hasMore when a full page came back, then updates the totals and reloads
 * on a later main-queue turn. While more pages exist, the table has one extra row, and asking for
 * that row fetches the next page.
 */
#include "controller/TNProfitViewController.h"

#include <fmt/format.h>

#include <charconv>
#include <string_view>

#include "base/DispatchQueue.h"
#include "base/Log.h"
#include "common/TNCommon.h"
#include "common/TNInterfaceCell.h"
#include "model/ItemModel/UserAccount.h"
#include "model/requestModel/TNRequestManager.h"
#include "view/TNProfitTableViewCell.h"

namespace {

void setShown(const std::shared_ptr<ui::View>& view, bool shown) {
  if (view) view->setHidden(!shown);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Returns the index of the first non-digit at or after i, or s.size().
size_t skipDigits(std::string_view s, size_t i) {
  while (i < s.size() && isDigit(s[i])) ++i;
  return i;
}

// The leading decimal number of `s` as a float, the way a text's float reading works: white
// space skipped, a sign, digits with an optional fraction and exponent; the rest ignored.
std::optional<float> leadingFloat(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && isSpace(s[i])) ++i;
  // The sign is consumed here and applied after parsing, so from_chars only ever sees unsigned
  // digits.
  const bool negative = i < s.size() && s[i] == '-';
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  const size_t start = i;
  size_t end = skipDigits(s, i);
  bool digits = end > start;
  if (end < s.size() && s[end] == '.') {
    size_t fraction = skipDigits(s, end + 1);
    digits = digits || fraction > end + 1;
    end = fraction;
  }
  // At least one digit must appear before or after the point. ".", "-" and "abc" give nullopt.
  if (!digits) return std::nullopt;
  if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
    size_t e = end + 1;
    if (e < s.size() && (s[e] == '-' || s[e] == '+')) ++e;
    // An exponent counts only with digits after it. "2e" and "2e+" stop at the 2.
    if (size_t exponent = skipDigits(s, e); exponent > e) end = exponent;
  }
  float value = 0;
  auto [ptr, ec] = std::from_chars(s.data() + start, s.data() + end, value);
  // A value too large for a float, such as "1e99", fails here and gives nullopt.
  if (ec != std::errc() || ptr != s.data() + end) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

TNProfitViewController::TNProfitViewController() : TNRootViewController(kInterfaceName) {
  outlets().add("_tableView", _tableView);
  outlets().add("_bgTableView", _bgTableView);
  outlets().add("headerView", headerView);
  outlets().add("introLabel", introLabel);
  outlets().add("shouyiLabel", shouyiLabel);
  outlets().add("noShouyiLabel", noShouyiLabel);
  outlets().add("emptyShowImg", emptyShowImg);
}

std::string TNProfitViewController::totalText(const std::optional<std::string>& total) {
  // " -12.46x" reads as -12.46 and formats as "-12.5". Null or unreadable text gives "0.0".
  const float value = total ? leadingFloat(*total).value_or(0.0f) : 0.0f;
  return fmt::format("{:.1f}", static_cast<double>(value));
}

void TNProfitViewController::viewDidLoad() {
  TNRootViewController::viewDidLoad();
  _hasMore = false;
  profitArray_.clear();
  if (!_tableView) {
    base::log("TNProfitViewController: the interface file gave no table");
    return;
  }
  auto self = std::dynamic_pointer_cast<TNProfitViewController>(shared_from_this());
  _tableView->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  _tableView->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
}

void TNProfitViewController::viewWillAppear(bool animated) {
  TNRootViewController::viewWillAppear(animated);
  awaited_ = 0;  // answers to the requests of an earlier appearance are stale from now on
  if (UserAccount::instance()->isLogin()) {
    showSignedIn();
  } else {
    showSignedOut();
  }
  // The header and a freshly built footer label are attached on every appearance, signed in or
  // not.
  addRefreshTableHeaderView();
  addLoadMoreTableViewFootView();
}

void TNProfitViewController::showSignedOut() {
  setShown(_bgTableView, true);
  setShown(_tableView, false);
  setShown(emptyShowImg, false);
}

void TNProfitViewController::showSignedIn() {
  setShown(_tableView, true);
  setShown(_bgTableView, false);
  // Page 1 with style 0, so the answer replaces the rows instead of appending to them.
  countPage_ = 1;
  requestStyle_ = 0;
  requestData(1);
  if (headerView) headerView->setBackgroundColor(TNCommon::colorWithHexValue(0x323337, 1.0f));
  if (shouyiLabel) shouyiLabel->setTextColor(TNCommon::colorWithHexValue(0x12E405, 1.0f));
  if (noShouyiLabel) noShouyiLabel->setTextColor(TNCommon::colorWithHexValue(0xCF0616, 1.0f));
  if (!_tableView) return;
  // The table starts 20 points down and is 320 wide.
  _tableView->setFrame({0, 20, 320, contentHeight()});
  _tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  _tableView->setBackgroundColor(gfx::Color::black());
}

void TNProfitViewController::addRefreshTableHeaderView() {
  if (_tableView) _tableView->setTableHeaderView(headerView);
}

void TNProfitViewController::addLoadMoreTableViewFootView() {
  // The label starts at x = 120 and is 200 wide and 44 tall.
  auto label = std::make_shared<ui::Label>(gfx::Rect(120, 0, 320 - 120, 44));
  label->setText(kLoadMoreText);
  label->setTextColor(gfx::Color::white());
  label->setFont(gfx::Font::systemFont(14));
  label->setOwner(className());
  // Kept so that setLoadMoreShown can show or hide it after a page arrives.
  loadMoreLabel = label;
  if (_tableView) _tableView->setTableFooterView(loadMoreLabel);
}

void TNProfitViewController::requestData(int page) {
  const auto& sign = UserAccount::instance()->session_id();
  TNRequestManager::Parameters params{
      {"sign", sign.value_or("")}, {"pageid", fmt::format("{}", page)}, {"pagesize", fmt::format("{}", kPageSize)}};
  const unsigned serial = ++lastSerial_;
  // Only this serial's answer will be accepted. A request sent later replaces it, and an earlier
  // one that answers after that is ignored.
  awaited_ = serial;
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  auto mine = [weak, serial]() -> std::shared_ptr<TNProfitViewController> {
    auto self = std::static_pointer_cast<TNProfitViewController>(weak.lock());
    if (!self || self->awaited_ != serial) return nullptr;  // gone, or the answer is stale
    // Clearing awaited_ makes mine() return null for any further callback of the same serial.
    self->awaited_ = 0;
    return self;
  };
  TNRequestManager::sharedRequest()->requestProfitListWithParameterWithBlock(
      params,
      [mine](const std::shared_ptr<ProfitListItem>& item) {
        if (auto self = mine()) self->didReceivePage(item);
      },
      [mine](const std::string& message) {
        if (auto self = mine()) self->didFailPage(message);
      });
}

void TNProfitViewController::didReceivePage(const std::shared_ptr<ProfitListItem>& item) {
  // A null item or list is read as this empty list, which means no rows and no more pages.
  static const ProfitListItem::ProfitList::value_type kNone;
  const auto& entries = item && item->profitArray() ? *item->profitArray() : kNone;
  // Exactly kPageSize entries means there may be more. A last page that is exactly full leads to
  // one more request, which comes back short and clears the flag.
  _hasMore = entries.size() == static_cast<size_t>(kPageSize);
  setLoadMoreShown(_hasMore);
  profitItem_ = item;
  // Style 1, set by getMoreList, appends the page. Any other style clears the rows first.
  const bool replaced = requestStyle_ != 1;
  if (replaced) profitArray_.clear();
  profitArray_.insert(profitArray_.end(), entries.begin(), entries.end());
  // The table shows when there are rows; otherwise the empty picture shows instead.
  setShown(_tableView, !profitArray_.empty());
  setShown(emptyShowImg, profitArray_.empty());

  // The totals and the rows follow once this callback has returned; a list replaced from its
  // first page shows from the top.
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  base::DispatchQueue::main().async([weak, replaced] {
    auto self = std::static_pointer_cast<TNProfitViewController>(weak.lock());
    if (!self) return;
    self->updateTotals();
    if (!self->_tableView) return;
    // To the top first: a reload at an offset past the new end would show (and ask for) its last row.
    if (replaced) self->_tableView->setContentOffset(self->_tableView->minContentOffset());
    self->_tableView->reloadData();
  });
}

void TNProfitViewController::didFailPage(const std::string& message) {
  // A failure stops paging, but the rows already loaded stay.
  _hasMore = false;
  setLoadMoreShown(false);
  showNotice(message);
}

void TNProfitViewController::updateTotals() {
  std::optional<std::string> all, unpaid;
  // With no item, both totals read as "0.0".
  if (profitItem_) {
    all = profitItem_->allmoney();
    unpaid = profitItem_->nopaymoney();
  }
  if (shouyiLabel) shouyiLabel->setText(totalText(all));
  if (noShouyiLabel) noShouyiLabel->setText(totalText(unpaid));
}

void TNProfitViewController::setLoadMoreShown(bool shown) { setShown(loadMoreLabel, shown); }

void TNProfitViewController::getMoreList() {
  // Nothing happens when there are no more pages or while isRequestInFlight() reports a request.
  if (!_hasMore || isRequestInFlight()) return;
  requestStyle_ = 1;
  // The page number goes up before the request. If that request fails, the number stays up until
  // the next appearance resets it to 1.
  ++countPage_;
  requestData(countPage_);
}

int TNProfitViewController::numberOfRowsInSection(ui::TableView&, int) {
  if (profitArray_.empty()) return 0;
  // With 20 rows and more pages, the table has 21 rows, and row 20 is the load-more row. An empty
  // list gives 0 rows even when _hasMore is set.
  return static_cast<int>(profitArray_.size()) + (_hasMore ? 1 : 0);
}

std::shared_ptr<ui::TableViewCell> TNProfitViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  ui::IndexPath indexPath) {
  auto row = TNInterfaceCell::dequeue<TNProfitTableViewCell>(tableView, kCellIdentifier, className());
  const auto r = static_cast<size_t>(indexPath.row);
  if (indexPath.row >= 0 && r < profitArray_.size()) {
    row->setProfitEntityCell(*profitArray_[r]);
  } else {
    // The extra row is blanked, and being asked for it starts loading the next page.
    row->clearProfitEntityCell();
    getMoreList();
  }
  return row;
}

void TNProfitViewController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
}
