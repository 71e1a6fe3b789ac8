/*
 * Implements the article fixture's helpers on top of the app harness. They launch the app with a
 * scripted feed, reach the centre navigation stack through the drawer, and open an article from a
 * row or an advertised item. They also sign in, read toasts, and queue comment list and post
 * answers. launchFeed must run first, because every later helper reads main, drawer or the centre
 * stack it sets.
 */
#include "ArticleFixture.h"

#include <fmt/format.h>

#include "base/Json.h"
#include "kit/Toast.h"
#include "model/ItemModel/UserAccount.h"
#include "ui/TableView.h"

using localservice::ScriptedAnswer;

void ArticleFixture::launchFeed(host::Options::Screen screen) {
  // The feed answer is queued before launch, so the first homeportal.php request finds it.
  service->enqueue("homeportal.php", ScriptedAnswer::json(feedAnswer(1, 3, 3)));
  prepare(screen);
  launch();
  idle();
  main = app->mainViewController();
  drawer = std::dynamic_pointer_cast<kit::DrawerController>(window->rootViewController());
  // Inside a void helper, ASSERT only returns from the helper, so callers go on with main or
  // drawer possibly null.
  ASSERT_TRUE(main && drawer);
}

std::shared_ptr<ui::NavigationController> ArticleFixture::centre() const {
  return std::dynamic_pointer_cast<ui::NavigationController>(drawer->centreViewController());
}

std::shared_ptr<TNDetailViewController> ArticleFixture::openRow(int row) {
  // Selection goes through the controller's own handler for section 0, as a tap would, and idle
  // lets the push finish.
  main->didSelectRowAtIndexPath(*main->tableView(), {0, row});
  idle();
  detail = std::dynamic_pointer_cast<TNDetailViewController>(centre()->topViewController());
  return detail;
}

std::shared_ptr<TNDetailViewController> ArticleFixture::openAdvertisement(int index) {
  auto screen = std::make_shared<TNDetailViewController>();
  // The item is taken from the main controller's dm_Array at that index, with no bounds check.
  screen->setDmItem((*main->dm_Array())[static_cast<size_t>(index)]);
  screen->setIsDmBool(true);
  centre()->pushViewController(screen, true);
  idle();
  detail = screen;
  return detail;
}

void ArticleFixture::signIn(const std::string& token) { UserAccount::instance()->setSession_id(token); }

std::vector<std::string> ArticleFixture::notices() { return kit::Toast::visibleTexts(); }

std::string ArticleFixture::listAnswer(const std::vector<CommentRow>& rows) {
  base::Value::Array items;
  for (const auto& r : rows) {
    base::Value::Dict d;
    d.set("username", r.username);
    d.set("content", r.content);
    d.set("time", r.time);
    // Every row carries an empty img field.
    d.set("img", "");
    items.emplace_back(std::move(d));
  }
  base::Value::Dict answer;
  // The envelope is status 1 with the rows under comment_data.
  answer.set("status", 1);
  answer.set("comment_data", base::Value(std::move(items)));
  return base::toJson(base::Value(std::move(answer)));
}

std::string ArticleFixture::listAnswer(int count) {
  std::vector<CommentRow> rows;
  for (int i = 1; i <= count; ++i)
    rows.push_back({fmt::format("读者{}", i), fmt::format("第{}条评论", i), "2014-06-18 10:05"});
  return listAnswer(rows);
}

void ArticleFixture::enqueueList(const std::string& body, int delayMs) {
  auto a = ScriptedAnswer::json(body);
  // The answer is held back by delayMs milliseconds before the service sends it.
  a.delayMs = delayMs;
  service->enqueue("commentlist.php", a);
}

void ArticleFixture::enqueuePost(const std::string& body, int delayMs) {
  auto a = ScriptedAnswer::json(body);
  a.delayMs = delayMs;
  service->enqueue("comment.php", a);
}
