// The comment list in the article's right drawer: its request, display states, rows measured
// from their texts, loads and reloads, answers that come early or broken, and its own field.

#include <fmt/format.h>

#include <algorithm>

#include "ArticleFixture.h"
#include "base/RunLoop.h"
#include "gfx/Text.h"
#include "model/ItemModel/UserAccount.h"
#include "ui/TableView.h"
#include "view/TNCommentTableViewCell.h"

namespace {

using localservice::ScriptedAnswer;
using Side = kit::DrawerController::Side;

// A null view counts as not shown, as does a hidden one.
bool shown(const std::shared_ptr<ui::View>& v) { return v && !v->isHidden(); }

// The height a comment text needs, measured here with the text library directly.
float measured(const std::string& text) {
  // The 255-point width and the 1000-point cap match the comment title label checked below.
  return gfx::measureText(text, gfx::Font::boldSystemFont(14), {255, 1000}, gfx::LineBreak::CharWrap).height;
}

class CommentList : public ArticleFixture {
protected:
  // Opens article 1, optionally signed in, and opens its drawer (the list appears).
  std::shared_ptr<TNCommentViewController> openList(bool signedIn, const std::string& firstAnswer = listAnswer(0)) {
    launchFeed();
    if (signedIn) {
      signIn();
      enqueueList(firstAnswer);
    }
    openRow(0);
    drawer->openDrawerSide(Side::Right, false);
    idle();
    return detail->_comment;
  }
  std::shared_ptr<TNCommentTableViewCell> row(TNCommentViewController& list, int r) {
    // The cell is asked from the list's own data source, as the table would ask.
    return std::dynamic_pointer_cast<TNCommentTableViewCell>(list.cellForRowAtIndexPath(*list._tableView, {0, r}));
  }
};

}  // namespace

TEST_F(CommentList, SignedOutItShowsItsPictureAndAsksNothing) {
  auto list = openList(false);
  EXPECT_EQ(service->requestCount("commentlist.php"), 0u);
  EXPECT_TRUE(shown(list->_bgTableView));
  EXPECT_FALSE(shown(list->_tableView));
  EXPECT_FALSE(shown(list->emptyShowImg));
  EXPECT_EQ(list->_tableView->tableHeaderView(), list->headerView);
  // The table fills the tall screen's 320 by 548 view.
  EXPECT_EQ(list->_tableView->frame(), gfx::Rect(0, 0, 320, 548));

  int calls = 0;
  // Signed out, a reload keeps its callback but sends nothing and never calls it.
  list->reloadRequestData([&](bool) { ++calls; });
  idle();
  EXPECT_TRUE(list->finishBlock()) << "kept even when signed out";
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(service->requestCount("commentlist.php"), 0u);

  list->sendField->setText("好");
  // Posting signed out only shows the login toast.
  list->setComment();
  EXPECT_EQ(notices(), std::vector<std::string>{"请先登录！"});
  EXPECT_EQ(service->requestCount("comment.php"), 0u);
}

TEST_F(CommentList, SignedInItAsksForTheFirstThousandAndShowsTheEmptyPicture) {
  auto list = openList(true, listAnswer(0));
  auto request = service->lastRequestTo("commentlist.php");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->form,
            (localservice::FormFields{{"sign", "token-42"}, {"newsid", "1"}, {"pageid", "1"}, {"pagesize", "1000"}}));
  EXPECT_FALSE(shown(list->_bgTableView));
  EXPECT_TRUE(shown(list->_tableView));
  EXPECT_FALSE(shown(list->emptyShowImg)) << "hidden at every appearance";

  enqueueList(listAnswer(0));
  // An appearance hides the empty picture, and only an explicit load that returns no rows shows
  // it.
  list->requestData(false);
  idle();
  EXPECT_TRUE(shown(list->emptyShowImg));
  EXPECT_TRUE(shown(list->_tableView));

  drawer->closeDrawerAnimated(false);
  drawer->openDrawerSide(Side::Right, false);
  idle();
  EXPECT_FALSE(shown(list->emptyShowImg)) << "hidden again at the next appearance";
  EXPECT_TRUE(shown(list->_tableView));
}

TEST_F(CommentList, RowsAreAsTallAsTheirMeasuredText) {
  const std::string longText(5000, 'x');
  std::string chinese;
  for (int i = 0; i < 5000; ++i) chinese += "评";
  const std::vector<CommentRow> rows = {
      {"张三", "短评", "2014-06-18 10:05"},
      {"李四", "这篇文章写得很好，分析透彻，值得一读。希望以后多发表这样的文章，谢谢作者的辛苦付出！", "t"},
      {"王五", "<b>粗体</b> &amp; <script>alert(1)</script>", "t"},
      {"赵六", "👍🎉😀 emoji 👨‍👩‍👧", "t"},
      {"钱七", chinese, "t"},
      {"孙八", longText, "t"},
      {"周九", "", "t"},
  };
  auto list = openList(true, listAnswer(rows));
  ASSERT_EQ(list->commentArray().size(), rows.size());
  ASSERT_EQ(list->_tableView->numberOfRowsInSection(0), static_cast<int>(rows.size()));

  // The worked example: a one-line text 17 points high makes a 53-point row.
  ASSERT_EQ(measured("短评"), 17);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    // Heights cap at 1000, so the 5000-character texts give 1036-point rows.
    const float h = std::min(measured(rows[i].content), 1000.0f);
    const int r = static_cast<int>(i);
    EXPECT_EQ(list->heightForRowAtIndexPath(*list->_tableView, {0, r}), h + 36);
    auto cell = row(*list, r);
    ASSERT_TRUE(cell && cell->title && cell->seperateLineView && cell->name && cell->time);
    EXPECT_EQ(cell->frame().height(), h + 36);
    EXPECT_EQ(cell->title->frame(), gfx::Rect(55, 26, 255, h + 10));
    EXPECT_EQ(cell->title->numberOfLines(), 0);
    EXPECT_EQ(cell->title->text(), rows[i].content) << "shown as written, markup included";
    EXPECT_EQ(cell->seperateLineView->frame(), gfx::Rect(55, h + 37, 255, 1));
    EXPECT_EQ(cell->name->text(), rows[i].username);
    EXPECT_EQ(cell->time->text(), rows[i].time);
  }
  EXPECT_EQ(list->heightForRowAtIndexPath(*list->_tableView, {0, 0}), 53);
  EXPECT_EQ(row(*list, 0)->title->frame(), gfx::Rect(55, 26, 255, 27));
  EXPECT_EQ(row(*list, 0)->seperateLineView->frame().y(), 54);
}

TEST_F(CommentList, AThousandRowsLoadAndScrollToTheEnd) {
  auto list = openList(true, listAnswer(1000));
  ASSERT_EQ(list->_tableView->numberOfRowsInSection(0), 1000);
  auto& table = *list->_tableView;
  table.layoutSubviews();
  // 1000 rows of 53 points give 53000, plus 84 points more.
  EXPECT_EQ(table.contentSize().height, 84 + 1000 * 53);
  // The offset scrolls to the last screenful.
  table.setContentOffset({0, table.contentSize().height - table.bounds().height()});
  table.layoutSubviews();
  auto cells = table.visibleCells();
  ASSERT_FALSE(cells.empty());
  // Only the visible cells are built, not all 1000.
  EXPECT_LT(cells.size(), 20u);
  auto last = std::dynamic_pointer_cast<TNCommentTableViewCell>(cells.back());
  ASSERT_TRUE(last);
  EXPECT_EQ(last->title->text(), "第1000条评论");
}

TEST_F(CommentList, ABrokenAnswerKeepsTheRowsAndNeverCallsTheCallback) {
  auto list = openList(true, listAnswer(2));
  ASSERT_EQ(list->commentArray().size(), 2u);
  int calls = 0;
  std::string invalid = listAnswer({{"x", "valid", "t"}});
  invalid.replace(invalid.find("valid"), 5, "\xff\xfe\xc3");
  // The three broken answers: the body with raw bytes in place of the text, status 0 without a
  // message, and JSON cut off inside the array.
  const ScriptedAnswer broken[] = {ScriptedAnswer::json(invalid), ScriptedAnswer::json(R"({"status": 0})"),
                                   ScriptedAnswer::json("{\"status\": 1, \"comment_data\": [")};
  for (const auto& answer : broken) {
    service->enqueue("commentlist.php", answer);
    list->reloadRequestData([&](bool) { ++calls; });
    idle();
    EXPECT_EQ(list->commentArray().size(), 2u);
    // Each failure raises exactly one toast, and the wait below clears it.
    EXPECT_EQ(notices().size(), 1u);
    script("wait 3\nidle\n");
  }
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(list->_tableView->numberOfRowsInSection(0), 2);
}

TEST_F(CommentList, AnAnswerBeforeTheViewLoadsKeepsItsRows) {
  launchFeed();
  signIn();
  enqueueList(listAnswer(3));
  // This list belongs to no screen, and its view has not been loaded.
  auto list = std::make_shared<TNCommentViewController>();
  list->setNewsId("7");
  list->requestData(false);
  idle();
  ASSERT_FALSE(list->isViewLoaded());
  EXPECT_EQ(list->commentArray().size(), 3u);
  // Loading the view afterwards shows the rows it already holds.
  list->view();
  ASSERT_TRUE(list->_tableView);
  EXPECT_EQ(list->_tableView->numberOfRowsInSection(0), 3);
}

TEST_F(CommentList, ItsOwnFieldPosts) {
  auto list = openList(true, listAnswer(1));
  int calls = 0;
  list->setFinishBlock([&](bool) { ++calls; });
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> answer;
    std::vector<std::string> notices;
    bool posted, cleared, reloaded;
  };
  const Case cases[] = {
      {"empty", "", std::nullopt, {"请输入评论内容"}, false, false, false},
      {"spaces", "   ", R"({"status": 1, "result": "评论成功"})", {"评论成功"}, true, true, true},
      {"text", "说得好", R"({"status": 1, "result": "评论成功"})", {"评论成功"}, true, true, true},
      {"refused", "说得好", R"({"status": 0, "errorMsg": "评论内容不能为空"})", {"评论内容不能为空"}, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.answer) enqueuePost(*c.answer);
    enqueueList(listAnswer(2));
    const size_t posts = service->requestCount("comment.php"), lists = service->requestCount("commentlist.php");
    list->sendField->becomeFirstResponder();
    list->sendField->setText(c.text);
    list->setComment();
    idle();
    EXPECT_EQ(notices(), c.notices);
    EXPECT_EQ(service->requestCount("comment.php") - posts, c.posted ? 1u : 0u);
    if (c.posted) {
      EXPECT_EQ(service->lastRequestTo("comment.php")->form,
                (localservice::FormFields{{"sign", "token-42"}, {"newsid", "1"}, {"comment", c.text}}));
      // Any post that was sent leaves the field without the keyboard, whether it succeeded or was
      // refused.
      EXPECT_FALSE(list->sendField->isFirstResponder());
    }
    EXPECT_EQ(list->sendField->text(), c.cleared ? "" : c.text);
    // Only a successful post triggers a list reload.
    EXPECT_EQ(service->requestCount("commentlist.php") - lists, c.reloaded ? 1u : 0u);
    list->sendField->resignFirstResponder();
    script("wait 3\nidle\n");
    service->clearScript("commentlist.php");
  }
  EXPECT_EQ(calls, 0) << "a reload after a post is a quiet one";
  // The last successful reload gave two rows. The refused case reloads nothing, and its queued
  // answer is cleared.
  EXPECT_EQ(list->commentArray().size(), 2u);
}
