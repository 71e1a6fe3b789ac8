#include "ui/TableView.h"

#include <algorithm>
#include <limits>

#include "base/Log.h"
#include "ui/InterfaceLoader.h"

namespace ui {

TableView::TableView(gfx::Rect frame, TableViewStyle style) : ScrollView(frame), style_(style) {
  setAlwaysBounceVertical(true);
  setBackgroundColor(gfx::Color::white());
}

TableView::~TableView() = default;

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> ds) { dataSource_ = std::move(ds); }

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> d) {
  delegate_ = d;
  // The same object also becomes the ScrollView delegate, so it gets the scroll callbacks; an
  // already expired pointer leaves the scroll view with none.
  ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
}

void TableView::setRowHeight(float h) {
  rowHeight_ = h;
  // Before the first load nothing is reloaded; loadSections picks the height up then.
  if (loaded_) reloadData();
}

void TableView::setEstimatedRowHeight(float h) {
  // Zero, which negative input also becomes, means no estimate, so every row is measured at once.
  estimatedRowHeight_ = h > 0 ? h : 0;
  if (loaded_) reloadData();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle s) {
  separatorStyle_ = s;
  for (auto& [ip, cell] : visible_)
    cell->setSeparatorColor(s == TableViewCellSeparatorStyle::None ? std::nullopt : std::optional(separatorColor_));
}

void TableView::setSeparatorColor(gfx::Color c) {
  separatorColor_ = c;
  // Reapplies the current style so the visible cells take the new color.
  setSeparatorStyle(separatorStyle_);
}

void TableView::setBackgroundView(std::shared_ptr<View> v) { backgroundView_ = std::move(v); }

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
  // The old header is detached only when another view replaces it and it is still this table's
  // subview.
  if (headerView_ && headerView_ != view && headerView_->superviewPtr() == this) headerView_->removeFromSuperview();
  headerView_ = std::move(view);
  if (headerView_) addSubview(headerView_);
  // Before the first load only the frames are set; the content size comes with loadSections.
  if (loaded_) {
    placeRows();
    layoutCells();
  } else {
    placeHeaderFooter();
  }
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
  if (footerView_ && footerView_ != view && footerView_->superviewPtr() == this) footerView_->removeFromSuperview();
  footerView_ = std::move(view);
  if (footerView_) addSubview(footerView_);
  if (loaded_) {
    placeRows();
    layoutCells();
  } else {
    placeHeaderFooter();
  }
}

// ---------------------------------------------------------------- geometry

// The data source's sections and rows and the header heights; row heights as forgetRowHeights
// leaves them.
void TableView::loadSections() {
  sections_.clear();
  auto ds = dataSource_.lock();
  auto d = delegate_.lock();
  // A missing data source or a negative count gives no sections, so ds is used in the loop only
  // when it exists.
  int count = ds ? std::max(0, ds->numberOfSectionsInTableView(*this)) : 0;
  for (int s = 0; s < count; ++s) {
    Section sec;
    // A negative height, or no delegate, falls back to sectionHeaderHeight_.
    float hh = d ? d->heightForHeaderInSection(*this, s) : -1;
    sec.headerHeight = hh >= 0 ? hh : sectionHeaderHeight_;
    const auto rows = static_cast<size_t>(std::max(0, ds->numberOfRowsInSection(*this, s)));
    sec.rowTops.resize(rows);
    sec.rowHeights.resize(rows);
    sections_.push_back(std::move(sec));
  }
  loaded_ = true;
  forgetRowHeights();
}

// Every row stands at the estimate until it is measured; without an estimate all are measured
// now, with one the rows down to the visible area's bottom. The content size is set once they are.
void TableView::forgetRowHeights() {
  const float standIn = estimatedRowHeight_ > 0 ? estimatedRowHeight_ : rowHeight_;
  for (Section& sec : sections_) std::fill(sec.rowHeights.begin(), sec.rowHeights.end(), standIn);
  unmeasured_ = {};
  // Remembered so that layoutSubviews can tell a width change, which makes the heights stale.
  measuredWidth_ = frame().width();
  positionRows();
  // Example: with no headers, delegate heights of 100 and a 600-point frame at offset 0, the rows
  // at 0 to 500 are measured; the seventh, at 600, is not above the bottom and waits.
  measureRows(estimatedRowHeight_ > 0 ? offset().y + frame().height() : std::numeric_limits<float>::infinity());
  placeRows();
}

// Asks for the heights of the rows not measured yet, in order, while a row starts above
// `bottom` (content coordinates) or comes at or before `through`; true when it asked. A measured
// row moves the rows below it: the next row's top is followed as the heights arrive, and the
// caller places the rows afterwards.
bool TableView::measureRows(float bottom, std::optional<IndexPath> through) {
  auto d = delegate_.lock();
  bool measured = false;
  float next = 0;   // where the next row starts, once a row was measured here
  while (unmeasured_.section < numberOfSections()) {
    Section& sec = sections_[static_cast<size_t>(unmeasured_.section)];
    const auto r = static_cast<size_t>(unmeasured_.row);
    // Past a section's last row the cursor moves on; once a row was measured, the next top also
    // skips the next section's header band.
    if (r >= sec.rowHeights.size()) {
      unmeasured_ = {unmeasured_.section + 1, 0};
      if (measured && unmeasured_.section < numberOfSections())
        next += sections_[static_cast<size_t>(unmeasured_.section)].headerHeight;
      continue;
    }
    const float top = measured ? next : sec.rowTops[r];
    // Stops at the first row starting at or below bottom unless through reaches it; with a bottom
    // of minus infinity, only through decides.
    if (!(top < bottom) && !(through && unmeasured_ <= *through)) break;
    const float h = d ? d->heightForRowAtIndexPath(*this, unmeasured_) : -1;
    // A negative height, or no delegate, gives rowHeight_.
    sec.rowHeights[r] = h >= 0 ? h : rowHeight_;
    next = top + sec.rowHeights[r];
    measured = true;
    ++unmeasured_.row;
  }
  return measured;
}

// Row and header tops from the heights.
void TableView::positionRows() {
  float y = headerView_ ? headerView_->frame().height() : 0;
  for (Section& sec : sections_) {
    sec.headerTop = y;
    y += sec.headerHeight;
    for (size_t r = 0; r < sec.rowHeights.size(); ++r) {
      sec.rowTops[r] = y;
      y += sec.rowHeights[r];
    }
  }
}

// The rows' tops, the header and footer, and the content size they make.
void TableView::placeRows() {
  positionRows();
  placeHeaderFooter();
  setContentSize({frame().width(), contentHeight()});
}

float TableView::contentHeight() const {
  float y = headerView_ ? headerView_->frame().height() : 0;
  if (!sections_.empty()) {
    const Section& last = sections_.back();
    // Content ends after the last section's last row, or after its header band when it has no
    // rows.
    y = last.rowTops.empty() ? last.headerTop + last.headerHeight : last.rowTops.back() + last.rowHeights.back();
  }
  return y + (footerView_ ? footerView_->frame().height() : 0);
}

void TableView::placeHeaderFooter() {
  float w = frame().width();
  if (headerView_) headerView_->setFrame({0, 0, w, headerView_->frame().height()});
  if (footerView_) {
    float h = footerView_->frame().height();
    footerView_->setFrame({0, contentHeight() - h, w, h});
  }
}

int TableView::numberOfRowsInSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return 0;
  return static_cast<int>(sections_[static_cast<size_t>(section)].rowTops.size());
}

gfx::Rect TableView::rectForRowAtIndexPath(IndexPath ip) const {
  if (ip.row < 0 || ip.row >= numberOfRowsInSection(ip.section)) return {};
  const Section& s = sections_[static_cast<size_t>(ip.section)];
  return {0, s.rowTops[static_cast<size_t>(ip.row)], frame().width(), s.rowHeights[static_cast<size_t>(ip.row)]};
}

gfx::Rect TableView::rectForHeaderInSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return {};
  const Section& s = sections_[static_cast<size_t>(section)];
  return {0, s.headerTop, frame().width(), s.headerHeight};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(gfx::Point p) const {
  for (int s = 0; s < numberOfSections(); ++s) {
    const Section& sec = sections_[static_cast<size_t>(s)];
    // upper_bound finds the first row starting below y, so the row before it is this section's
    // only candidate; a point in a header band or past the section's end fails the height test.
    auto it = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), p.y);
    if (it == sec.rowTops.begin()) continue;
    size_t r = static_cast<size_t>(it - sec.rowTops.begin()) - 1;
    if (p.y < sec.rowTops[r] + sec.rowHeights[r] && p.x >= 0 && p.x < frame().width()) return IndexPath{s, static_cast<int>(r)};
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- cells

void TableView::reloadData() {
  // A reload asked for during layoutCells, for instance from cellForRowAtIndexPath, is ignored.
  if (inLayout_) return;
  for (auto& [ip, cell] : visible_) enqueue(cell);
  visible_.clear();
  for (auto& [s, v] : sectionHeaders_) v->removeFromSuperview();
  sectionHeaders_.clear();
  loadSections();
  // A selection whose row is gone is dropped; a removed section reports 0 rows, so any row in it
  // is dropped too.
  if (selected_ && selected_->row >= numberOfRowsInSection(selected_->section)) selected_.reset();
  layoutCells();
  setNeedsDisplay();
}

void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell) {
  cell->removeFromSuperview();
  cell->setHighlighted(false, false);
  cell->setSelected(false, false);
  auto& pool = reuse_[cell->reuseIdentifier()];
  // A pool entry is made for every identifier, but only cells with a non-empty identifier are kept
  // for reuse.
  if (!cell->reuseIdentifier().empty()) pool.push_back(cell);
}

void TableView::layoutCells() {
  if (!loaded_ || inLayout_) return;
  auto ds = dataSource_.lock();
  // Set so that re-entry, such as setContentSize pulling the offset back and
  // didChangeContentOffset calling here, returns at once.
  inLayout_ = true;
  // Rows coming into view are measured first: the content may shrink under the offset, which
  // then comes back within it, so the visible area is taken after.
  if (measureRows(offset().y + frame().height())) placeRows();
  gfx::Rect visible(offset().x, offset().y, frame().width(), frame().height());
  // Cells whose row no longer exists (empty rect) or that left the visible rect go back to their
  // pools.
  for (auto it = visible_.begin(); it != visible_.end();) {
    gfx::Rect r = rectForRowAtIndexPath(it->first);
    if (r.isEmpty() || !r.intersects(visible)) {
      enqueue(it->second);
      it = visible_.erase(it);
    } else {
      ++it;
    }
  }
  auto separator = separatorStyle_ == TableViewCellSeparatorStyle::None ? std::nullopt : std::optional(separatorColor_);
  for (int s = 0; ds && s < numberOfSections(); ++s) {
    const Section& sec = sections_[static_cast<size_t>(s)];
    auto first = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), visible.minY());
    // The row before the first one starting below the visible top is the one straddling it: tops
    // 0, 44, 88 and a visible top of 50 give row 1.
    size_t r = first == sec.rowTops.begin() ? 0 : static_cast<size_t>(first - sec.rowTops.begin()) - 1;
    for (; r < sec.rowTops.size() && sec.rowTops[r] < visible.maxY(); ++r) {
      IndexPath ip{s, static_cast<int>(r)};
      gfx::Rect rect = rectForRowAtIndexPath(ip);
      // Rows already shown keep their cell; layoutSubviews updates their frames.
      if (rect.isEmpty() || !rect.intersects(visible) || visible_.count(ip)) continue;
      auto cell = ds->cellForRowAtIndexPath(*this, ip);
      // A null cell leaves the row blank, and the row is asked for again on the next pass.
      if (!cell) continue;
      // created_ counts each cell object once, the first time a table shows it.
      if (!cell->seenByTable_) {
        cell->seenByTable_ = true;
        ++created_;
      }
      cell->setFrame(rect);
      cell->setSeparatorColor(separator);
      // enqueue cleared the selection of reused cells, so it is set again from selected_.
      cell->setSelected(selected_ && *selected_ == ip, false);
      insertSubview(cell, 0);
      visible_[ip] = cell;
    }
  }
  layoutSectionHeaders(visible);
  inLayout_ = false;
}

void TableView::layoutSectionHeaders(const gfx::Rect& visible) {
  auto d = delegate_.lock();
  for (int s = 0; s < numberOfSections(); ++s) {
    gfx::Rect r = rectForHeaderInSection(s);
    // A zero-height header is never shown; one that leaves the visible rect is removed and asked
    // for again when it returns.
    bool show = !r.isEmpty() && r.intersects(visible);
    auto it = sectionHeaders_.find(s);
    if (!show) {
      if (it != sectionHeaders_.end()) {
        it->second->removeFromSuperview();
        sectionHeaders_.erase(it);
      }
      continue;
    }
    if (it != sectionHeaders_.end()) continue;
    auto v = d ? d->viewForHeaderInSection(*this, s) : nullptr;
    // Without a view the band stays empty but keeps its height.
    if (!v) continue;
    v->setFrame(r);
    addSubview(v);
    sectionHeaders_[s] = v;
  }
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
  auto& pool = reuse_[identifier];
  // A pooled cell comes first, then a registered factory, then a registered interface file; with
  // none of these the result is null.
  if (!pool.empty()) {
    auto cell = pool.back();
    pool.pop_back();
    // Only pooled cells go through prepareForReuse.
    cell->prepareForReuse();
    return cell;
  }
  if (auto it = classes_.find(identifier); it != classes_.end()) {
    auto cell = it->second();
    // A new cell takes the identifier it was asked for, so enqueue can pool it later.
    if (cell && cell->reuseIdentifier().empty()) cell->setReuseIdentifier(identifier);
    return cell;
  }
  if (auto it = interfaces_.find(identifier); it != interfaces_.end()) {
    std::string error;
    auto cell = std::dynamic_pointer_cast<TableViewCell>(InterfaceLoader::load(it->second, nullptr, &error));
    if (!cell) {
      base::log("table: interface {} gives no cell{}{}", it->second, error.empty() ? "" : ": ", error);
      return nullptr;
    }
    if (cell->reuseIdentifier().empty()) cell->setReuseIdentifier(identifier);
    return cell;
  }
  return nullptr;
}

void TableView::registerClass(std::function<std::shared_ptr<TableViewCell>()> factory, const std::string& identifier) {
  classes_[identifier] = std::move(factory);
  // Each identifier has one registration; the latest one replaces the other kind.
  interfaces_.erase(identifier);
}

void TableView::registerInterface(const std::string& fileName, const std::string& identifier) {
  interfaces_[identifier] = fileName;
  classes_.erase(identifier);
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath ip) const {
  auto it = visible_.find(ip);
  return it == visible_.end() ? nullptr : it->second;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
  for (auto& [ip, c] : visible_)
    if (c.get() == cell) return ip;
  return std::nullopt;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
  std::vector<std::shared_ptr<TableViewCell>> cells;
  for (auto& [ip, c] : visible_) cells.push_back(c);
  return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
  std::vector<IndexPath> ips;
  for (auto& [ip, c] : visible_) ips.push_back(ip);
  return ips;
}

void TableView::scrollToRowAtIndexPath(IndexPath ip, bool animated) {
  // Every row down to ip is measured, whatever the visible area, so its rect is exact even far
  // below the measured rows.
  if (measureRows(-std::numeric_limits<float>::infinity(), ip)) placeRows();   // its place is exact
  gfx::Rect r = rectForRowAtIndexPath(ip);
  if (r.isEmpty()) return;
  // The row's top is aligned with the view's top, clamped to the scroll range, so a row near the
  // end of the content stops at the largest offset instead.
  gfx::Point target{offset().x, std::clamp(r.y(), minContentOffset().y, maxContentOffset().y)};
  setContentOffset(target, animated);
}

void TableView::selectRowAtIndexPath(IndexPath ip, bool animated) {
  // Only one row is selected; a cell off screen picks its state up from selected_ in layoutCells.
  if (selected_ && *selected_ != ip)
    if (auto old = cellForRowAtIndexPath(*selected_)) old->setSelected(false, animated);
  selected_ = ip;
  if (auto cell = cellForRowAtIndexPath(ip)) cell->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath ip, bool animated) {
  if (selected_ && *selected_ == ip) selected_.reset();
  if (auto cell = cellForRowAtIndexPath(ip)) cell->setSelected(false, animated);
}

// ---------------------------------------------------------------- layout and input

void TableView::layoutSubviews() {
  if (loaded_) {
    // Heights may depend on the width, not on the rest of the size.
    if (frame().width() != measuredWidth_) {
      // A new width makes every height stale, so all rows are measured again; otherwise only tops,
      // header, footer and content size are refreshed.
      forgetRowHeights();
    } else {
      placeRows();
    }
    // layoutCells skips rows already in visible_, so their frames are updated here first.
    for (auto& [ip, cell] : visible_) cell->setFrame(rectForRowAtIndexPath(ip));
    layoutCells();
  }
}

void TableView::didChangeContentOffset() { layoutCells(); }

void TableView::didMoveToWindow() {
  // The first load happens when the table reaches a window, unless reloadData already ran.
  if (!loaded_ && window()) reloadData();
}

gfx::Point TableView::offset() const { return contentOffset(); }

std::optional<IndexPath> TableView::rowAtWindowPoint(gfx::Point window) const {
  gfx::Point p = convertPoint(window, nullptr);
  return indexPathForRowAtPoint(p);
}

void TableView::touchesBegan(const Touch& touch) {
  pressed_.reset();
  if (!allowsSelection_) return;
  // The row under the finger is remembered and highlighted; touchesEnded selects it only if the
  // finger lifts on the same row.
  pressed_ = rowAtWindowPoint(touch.location);
  if (pressed_)
    if (auto cell = cellForRowAtIndexPath(*pressed_)) cell->setHighlighted(true, false);
}

void TableView::touchesMoved(const Touch&) {}

void TableView::touchesEnded(const Touch& touch) {
  if (!pressed_) return;
  IndexPath ip = *pressed_;
  pressed_.reset();
  if (auto cell = cellForRowAtIndexPath(ip)) cell->setHighlighted(false, false);
  if (rowAtWindowPoint(touch.location) != std::optional<IndexPath>(ip)) return;
  selectRowAtIndexPath(ip, false);
  // Holds the table alive while the delegate runs, in case the callback drops the last other
  // reference.
  auto keep = weak_from_this().lock();
  if (auto d = delegate_.lock()) d->didSelectRowAtIndexPath(*this, ip);
}

void TableView::touchesCancelled(const Touch&) {
  if (!pressed_) return;
  if (auto cell = cellForRowAtIndexPath(*pressed_)) cell->setHighlighted(false, false);
  pressed_.reset();
}

void TableView::draw(gfx::Canvas&) {}

}  // namespace ui
