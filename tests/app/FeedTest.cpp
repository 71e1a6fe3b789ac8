/*
 * Launches the whole app through AppHarness, with answers queued in order for homeportal.php, and
 * checks the main feed. The checks cover the first page's request fields, rows and carousel
 * header, a missing view count, a failed page, appending in arrival order, and row heights
 * compared with a separate Pango layout. They also cover the drawer closing before an article is
 * pushed, ad taps swapping the right drawer, and paging and drawer buttons driven through the
 * script.
 */
#include "AppHarness.h"

#include <fmt/format.h>
#include <pango/pangocairo.h>

#include <cmath>

#include "base/RunLoop.h"
#include "controller/TNCommentViewController.h"
#include "controller/TNProfitViewController.h"
#include "kit/DrawerController.h"
#include "kit/Toast.h"
#include "root/TNDetailViewController.h"
#include "root/TNMainViewController.h"
#include "ui/GestureRecognizer.h"
#include "ui/NavigationController.h"
#include "view/TNMainTableViewCell.h"

namespace {

using localservice::ScriptedAnswer;

class Feed : public AppHarness {
protected:
  void launchWith(const std::vector<ScriptedAnswer>& answers) {
    // Answers are queued before launch, so the launch request takes the first one and each later
    // page request takes the next in order. The idle() call waits until the first page has been
    // shown.
    for (const ScriptedAnswer& a : answers) service->enqueue("homeportal.php", a);
    prepare();
    launch();
    idle();
    main = app->mainViewController();
    drawer = std::dynamic_pointer_cast<kit::DrawerController>(window->rootViewController());
  }
  // What the footer does when the finger is lifted past the end.
  void pullPastEnd() { main->loadMoreTableFooterDidTriggerRefresh(*main->loadMoreFooterView()); }
  std::vector<std::string> pagesAsked() const {
    std::vector<std::string> pages;
    // Each request's "pageid" field is read in order, with "?" marking a request that lacks it.
    for (const auto& r : service->requestsTo("homeportal.php")) pages.push_back(r.field("pageid").value_or("?"));
    return pages;
  }
  std::vector<std::string> newsIds() const {
    std::vector<std::string> ids;
    for (const auto& item : main->news_Array()) ids.push_back(item->news_id().value_or("?"));
    return ids;
  }
  std::shared_ptr<ui::NavigationController> centre() const {
    return std::dynamic_pointer_cast<ui::NavigationController>(drawer->centreViewController());
  }
  // Returns an answer with status 500 and a body that is not JSON.
  static ScriptedAnswer failure() {
    ScriptedAnswer a;
    a.status = 500;
    a.body = "oops";
    return a;
  }

  std::shared_ptr<TNMainViewController> main;
  std::shared_ptr<kit::DrawerController> drawer;
};

// A feed title's height laid out by Pango on its own: bold 17 points in the system families at
// 72 dpi with unhinted metrics, wrapped between any two characters within 290 points, rounded up.
float pangoTitleHeight(const std::string& title) {
  // The 1×1 surface exists only to provide a cairo context for the layout to measure with.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  pango_cairo_context_set_resolution(pango_layout_get_context(layout), 72);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
  pango_layout_context_changed(layout);
  PangoFontDescription* font = pango_font_description_from_string("Liberation Sans,WenQuanYi Micro Hei Bold 17");
  pango_layout_set_font_description(layout, font);
  // Pango widths are given in Pango units, so 290 points is 290 × PANGO_SCALE.
  pango_layout_set_width(layout, 290 * PANGO_SCALE);
  pango_layout_set_wrap(layout, PANGO_WRAP_CHAR);
  pango_layout_set_text(layout, title.c_str(), -1);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  pango_font_description_free(font);
  g_object_unref(layout);
  cairo_font_options_destroy(options);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  // The logical height in Pango units is converted to points and rounded up. For example, 22600 /
  // 1024 ≈ 22.07 gives 23.
  return std::ceil(static_cast<float>(logical.height) / PANGO_SCALE);
}

// Both ends are included: ids(7, 9) gives "7", "8", "9".
std::vector<std::string> ids(int from, int to) {
  std::vector<std::string> v;
  for (int i = from; i <= to; ++i) v.push_back(std::to_string(i));
  return v;
}

}  // namespace

TEST_F(Feed, FirstPageFillsRowsAndCarouselHeader) {
  launchWith({ScriptedAnswer::json(feedAnswer(1, 3, 2))});
  auto requests = service->requestsTo("homeportal.php");
  ASSERT_EQ(requests.size(), 1u);
  // The first request asks for page 1 with a page size of 500.
  EXPECT_EQ(requests[0].field("pageid"), "1");
  EXPECT_EQ(requests[0].field("pagesize"), "500");

  EXPECT_EQ(newsIds(), ids(1, 3));
  ASSERT_EQ(main->dm_Array()->size(), 2u);
  auto table = main->tableView();
  ASSERT_TRUE(main->scrollView());
  EXPECT_EQ(table->tableHeaderView(), main->scrollView()->view());
  EXPECT_EQ(table->tableHeaderView()->frame().height(), 155);
  EXPECT_EQ(main->scrollView()->dmImgArray(), main->dm_Array());   // the same list, not a copy
  EXPECT_EQ(table->numberOfRowsInSection(0), 3);

  // Rows: kinds by the integer reading of type ("0", "1", "2" in the answer), the view count, the picture frame.
  const char* kinds[] = {"普通新闻", "三毛新闻", "三元新闻"};
  auto cells = table->visibleCells();
  // Only the visible cells are checked. kinds has three entries, which matches the three rows in
  // this answer.
  ASSERT_GE(cells.size(), 2u);
  for (size_t i = 0; i < cells.size(); ++i) {
    auto row = std::dynamic_pointer_cast<TNMainTableViewCell>(cells[i]);
    ASSERT_TRUE(row && row->itemStyle && row->img && row->itemTitle);
    EXPECT_EQ(row->itemStyle->text(), kinds[i]);
    EXPECT_EQ(row->browsettimes->text(), "浏览 : " + std::to_string(100 + i));
    EXPECT_EQ(row->itemDate->text(), "2014-06-18 09:05");
    const float t = row->itemTitle->frame().height();
    EXPECT_EQ(row->itemTitle->frame(), gfx::Rect(15, 37, 290, t));
    // The picture's y is 47 + t, which is 10 below the title's bottom edge at 37 + t.
    EXPECT_EQ(row->img->frame(), gfx::Rect(15, 47 + t, 293, 165));
    EXPECT_EQ(row->img->image()->name(), "290X145.png");   // no picture address: the placeholder stays
  }
  EXPECT_FALSE(main->shouldAutorotate());
  EXPECT_FALSE(centre()->shouldAutorotate());
}

TEST_F(Feed, AnAbsentViewCountShowsTheLabelWithoutANumber) {
  // Item 5 has no browsetimes key and item 6 has it set to null. Both rows must show the label
  // with no number.
  launchWith({ScriptedAnswer::json(
      R"({"status":1,"ad_data":[],"news_data":[{"id":"5","type":"0","title":"无计数","time":"t"},)"
      R"({"id":"6","type":"0","title":"空值","time":"t","browsetimes":null}]})")});
  auto cells = main->tableView()->visibleCells();
  ASSERT_EQ(cells.size(), 2u);
  for (const auto& cell : cells) {
    auto row = std::dynamic_pointer_cast<TNMainTableViewCell>(cell);
    ASSERT_TRUE(row && row->browsettimes);
    EXPECT_EQ(row->browsettimes->text(), "浏览 : ");
  }
}

TEST_F(Feed, AFailedPageIsSkippedAndShownAsAToast) {
  // The answers are: page 1 succeeds, page 2 fails, page 3 succeeds. After the failure, the next
  // pull asks for page 3 instead of retrying page 2, so pages 1, 2 and 3 are each asked for once.
  launchWith({ScriptedAnswer::json(feedAnswer(1, 3)), failure(), ScriptedAnswer::json(feedAnswer(7, 3))});
  pullPastEnd();
  idle();
  EXPECT_EQ(newsIds(), ids(1, 3));
  auto toasts = kit::Toast::visibleTexts();
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_FALSE(toasts[0].empty());
  pullPastEnd();
  idle();
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3"}));
  std::vector<std::string> expected = ids(1, 3);
  for (auto& id : ids(7, 9)) expected.push_back(id);
  EXPECT_EQ(newsIds(), expected);
  EXPECT_EQ(main->tableView()->numberOfRowsInSection(0), 6);
}

TEST_F(Feed, AnswersAreAppendedInTheOrderTheyArrive) {
  ScriptedAnswer slow = ScriptedAnswer::json(feedAnswer(4, 3));
  // The page 2 answer is delayed by 400 ms, so the page 3 answer arrives first, and ids 7–9 come
  // before 4–6.
  slow.delayMs = 400;
  launchWith({ScriptedAnswer::json(feedAnswer(1, 3)), slow, ScriptedAnswer::json(feedAnswer(7, 3))});
  pullPastEnd();
  // Page 2 has reached the service (its answer is slow) before page 3 is asked for.
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return service->requestCount("homeportal.php") == 2; }));
  // One more run-loop turn lets the footer's done step run, so that moreloading is already false
  // and a second pull is accepted.
  base::RunLoop::main().runOnce();
  ASSERT_FALSE(main->moreloading());   // the done step ran without waiting for the answer
  pullPastEnd();
  idle();
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3"}));
  std::vector<std::string> expected = ids(1, 3);
  for (auto& id : ids(7, 9)) expected.push_back(id);
  for (auto& id : ids(4, 6)) expected.push_back(id);
  EXPECT_EQ(newsIds(), expected);
}

TEST_F(Feed, RowsAreTheirTitlesHeightAnd227Points) {
  std::string longTitle;
  for (int i = 0; i < 3; ++i) longTitle += "这是一条很长很长的新闻标题文字";
  const std::string mixedTitle = "西安教育部门调整iOS 7应用大赛，Tokyo 2024 首日票房突破纪录，业内人士解读";
  std::string answer = feedAnswer(1, 3);
  // Titles 2 and 3 are swapped for the long and the mixed title directly in the JSON text.
  for (auto [from, to] : {std::pair<std::string, std::string>{"新闻标题 2", longTitle}, {"新闻标题 3", mixedTitle}})
    answer.replace(answer.find(from), from.size(), to);
  launchWith({ScriptedAnswer::json(answer)});
  auto& table = *main->tableView();
  const float shortTitle = pangoTitleHeight("新闻标题 1");
  EXPECT_GT(shortTitle, 17);
  // A row's height is its title height + 227.
  EXPECT_EQ(main->heightForRowAtIndexPath(table, {0, 0}), shortTitle + 227);
  EXPECT_GT(pangoTitleHeight(longTitle), 2 * shortTitle);
  EXPECT_EQ(main->heightForRowAtIndexPath(table, {0, 1}), pangoTitleHeight(longTitle) + 227);
  EXPECT_EQ(main->heightForRowAtIndexPath(table, {0, 2}), pangoTitleHeight(mixedTitle) + 227);
  // Row 5 lies past the three items and is expected to be 228 high.
  EXPECT_EQ(main->heightForRowAtIndexPath(table, {0, 5}), 228);
  // The table places its rows at those heights.
  EXPECT_EQ(table.rectForRowAtIndexPath({0, 2}).y(), 155 + 2 * 227 + shortTitle + pangoTitleHeight(longTitle));
}

TEST_F(Feed, ARowTapClosesTheLeftDrawerBeforeTheArticleIsPushed) {
  launchWith({ScriptedAnswer::json(feedAnswer(1, 3))});
  main->toggleLeftView();
  idle();
  ASSERT_EQ(drawer->openSide(), kit::DrawerController::Side::Left);

  main->didSelectRowAtIndexPath(*main->tableView(), {0, 1});
  EXPECT_EQ(centre()->viewControllers().size(), 1u);   // not before the drawer has closed
  idle();
  EXPECT_EQ(drawer->openSide(), kit::DrawerController::Side::None);
  ASSERT_EQ(centre()->viewControllers().size(), 2u);
  auto detail = std::dynamic_pointer_cast<TNDetailViewController>(centre()->topViewController());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->item(), main->news_Array()[1]);
  EXPECT_FALSE(detail->isDmBool());
  EXPECT_TRUE(centre()->shouldAutorotate());   // the article on top decides now
}

TEST_F(Feed, AnAdvertisementTapOpensItsArticleAndComingBackRestoresTheEarnings) {
  launchWith({ScriptedAnswer::json(feedAnswer(1, 3, 3))});
  auto page = main->scrollView()->scrollview()->subviews()[2];
  page->gestureRecognizers()[0]->fire();
  idle();
  auto detail = std::dynamic_pointer_cast<TNDetailViewController>(centre()->topViewController());
  ASSERT_TRUE(detail);
  EXPECT_TRUE(detail->isDmBool());
  EXPECT_EQ(detail->dmItem(), (*main->dm_Array())[2]);
  // While the ad's article is on top, the right drawer holds that article's comment controller.
  // After the pop it goes back to the profit controller.
  EXPECT_EQ(drawer->rightDrawerViewController(), detail->_comment);   // the article's comments
  ASSERT_TRUE(detail->_comment);

  centre()->popViewController(true);
  idle();
  EXPECT_EQ(drawer->rightDrawerViewController(), app->profitViewController());
}

TEST_F(Feed, PagingThroughTheScriptDragsPastTheEnd) {
  launchWith({ScriptedAnswer::json(feedAnswer(1, 2)), ScriptedAnswer::json(feedAnswer(3, 2))});
  // The drag runs from y 500 up to 150 over 0.3 seconds, pulling past the end. Page 2 is appended,
  // loading ends and the bottom inset returns to 0.
  script("drag 160 500 160 150 0.3\nidle 20\n");
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(newsIds(), ids(1, 4));
  EXPECT_FALSE(main->moreloading());
  EXPECT_EQ(main->tableView()->contentInset().bottom, 0);
}

TEST_F(Feed, BarButtonsOpenTheDrawersThroughTheScript) {
  launchWith({ScriptedAnswer::json(feedAnswer(1, 2))});
  base::Value state = dump();
  // The node tagged 1001 is taken as the right bar button, and its frame centre is computed for
  // the tap.
  const base::Value* right = findNode(state["view"], [](const base::Value& n) { return n["tag"].asInt() == 1001; });
  ASSERT_TRUE(right);
  EXPECT_EQ((*right)["owner"].asString(), "TNMainViewController");
  const auto& f = (*right)["frame"];
  const float x = static_cast<float>(f[0].asDouble() + f[2].asDouble() / 2), y = static_cast<float>(f[1].asDouble() + f[3].asDouble() / 2);

  script(fmt::format("tap {} {}\nwait 1\nidle\n", x, y));
  EXPECT_EQ(dump()["drawer"]["open"].asString(), "right");
  EXPECT_EQ(dump()["drawer"]["right"][0].asString(), "TNProfitViewController");
  // After these two taps and their waits, the left drawer is open and the centre container sits at
  // x 200.
  script("tap 40 300\nwait 1\nidle\ntap 17 42\nwait 1\nidle\n");
  EXPECT_EQ(dump()["drawer"]["open"].asString(), "left");
  EXPECT_EQ(drawer->centreContainer()->frame().x(), 200);
}
