// Records built from the list answers: absent vs empty lists, order, skipped elements and the
// scalar rules (null = absent, numbers as decimal text).
#include <gtest/gtest.h>

#include "base/Json.h"
#include "base/JsonDocument.h"
#include "model/ItemModel/CommentListItem.h"
#include "model/ItemModel/HomeItem.h"
#include "model/ItemModel/ProfitListItem.h"

namespace {

// A parse failure is recorded as a non-fatal failure and the result's value is returned anyway, so
// the test goes on with whatever the parser produced.
base::Value json(std::string_view text) {
  base::JsonResult result = base::parseJson(text);
  EXPECT_TRUE(result.ok()) << result.error << " in " << text;
  return result.value;
}

// The home record is filled from a Value by its callers and from the kept document by the
// request core: both must give the same record.
enum class Source { Value, Document };
// Every home test runs once per source, so both fill paths must agree on each case.
constexpr Source kSources[] = {Source::Value, Source::Document};
const char* name(Source source) { return source == Source::Value ? "from a Value" : "from a kept document"; }

// On the Document path the record is filled from the root while `document` still holds it; the
// document is released when fillHome returns, which later tests rely on. A failed parse returns
// early through ASSERT_TRUE.
void fillHome(HomeItem& item, std::string_view text, Source source) {
  if (source == Source::Value) {
    item.setHomeItemDictionary(json(text));
    return;
  }
  std::string error;
  std::shared_ptr<const base::JsonDocument> document = base::JsonDocument::parse(text, &error);
  ASSERT_TRUE(document) << error << " in " << text;
  item.setHomeItemDictionary(document->root());
}

}  // namespace

// A list is absent only when its key is missing. A present key holding null, an object or a string
// gives an empty list. Non-object elements are skipped: the last case has six elements, two of
// them objects, so two records.
TEST(Records, HomeListsAreAbsentOnlyWhenTheirKeyIs) {
  struct Case {
    const char* answer;
    std::optional<size_t> ads;   // nullopt: list absent
    std::optional<size_t> news;
  };
  const Case cases[] = {
      {R"({"status":1})", std::nullopt, std::nullopt},
      {R"({"ad_data":[],"news_data":[]})", 0, 0},
      {R"({"ad_data":null,"news_data":{"id":"1"}})", 0, 0},      // present but not arrays
      {R"({"ad_data":"x","news_data":[{"id":"1"},{"id":"2"}]})", 0, 2},
      {R"({"news_data":[{"id":"1"},5,"x",null,[],{"id":"2"}]})", std::nullopt, 2},  // non-objects skipped
  };
  for (const Case& c : cases) {
    for (Source source : kSources) {
      SCOPED_TRACE(std::string(c.answer) + " " + name(source));
      HomeItem item;
      fillHome(item, c.answer, source);
      ASSERT_EQ(item.dmArray().has_value(), c.ads.has_value());
      if (c.ads) {
        EXPECT_EQ(item.dmArray()->size(), *c.ads);
      }
      ASSERT_EQ(item.newsArray().has_value(), c.news.has_value());
      if (c.news) {
        EXPECT_EQ(item.newsArray()->size(), *c.news);
      }
      // The first case carries "status":1, yet status and errorMsg stay empty because the setter
      // reads only the lists.
      EXPECT_FALSE(item.status()) << "the envelope never fills the record";
      EXPECT_FALSE(item.errorMsg());
    }
  }
}

// Two identical ads stay two records. Numeric fields become decimal text, 1.5 becomes "1.5", an
// empty string stays a value, and null or an array becomes absent.
TEST(Records, HomeElementsKeepOrderAndFields) {
  for (Source source : kSources) {
    SCOPED_TRACE(name(source));
    HomeItem item;
    fillHome(item, R"({
      "ad_data":[{"id":"9","title":"广告","img":"http://p/a.jpg","newsid":"31"},
                 {"id":"9","title":"广告","img":"http://p/a.jpg","newsid":"31"}],
      "news_data":[
        {"id":"3","style":"1","time":"2014-05-01","title":"甲","img":"http://p/3.jpg","browsetimes":"12","type":"2"},
        {"id":1,"time":"","title":"乙","browsetimes":7,"type":null,"style":1.5},
        {"id":"2","title":"丙","img":["not","text"]}]})", source);

    ASSERT_EQ(item.dmArray()->size(), 2u) << "duplicates are kept";
    const DmItem& ad = *item.dmArray()->at(0);
    EXPECT_EQ(ad.dm_id(), "9");
    EXPECT_EQ(ad.title(), "广告");
    EXPECT_EQ(ad.img(), "http://p/a.jpg");
    EXPECT_EQ(ad.newsid(), "31");

    ASSERT_EQ(item.newsArray()->size(), 3u);
    const NewsItem& first = *item.newsArray()->at(0);
    EXPECT_EQ(first.news_id(), "3");
    EXPECT_EQ(first.style(), "1");
    EXPECT_EQ(first.time(), "2014-05-01");
    EXPECT_EQ(first.title(), "甲");
    EXPECT_EQ(first.img(), "http://p/3.jpg");
    EXPECT_EQ(first.browsetimes(), "12");
    EXPECT_EQ(first.type(), "2");

    const NewsItem& second = *item.newsArray()->at(1);
    EXPECT_EQ(second.news_id(), "1") << "numbers are held as decimal text";
    EXPECT_EQ(second.browsetimes(), "7");
    EXPECT_EQ(second.style(), "1.5");
    EXPECT_EQ(second.time(), "") << "an empty text is a value";
    EXPECT_FALSE(second.type()) << "null is absent";
    EXPECT_FALSE(second.img()) << "no \"img\": no picture address";
    EXPECT_EQ(second.title(), "乙");

    const NewsItem& third = *item.newsArray()->at(2);
    EXPECT_EQ(third.news_id(), "2");
    EXPECT_FALSE(third.img()) << "an array cannot be a text";
  }
}

// A repeated key counts once, with its last value, whatever came before it under that key.
TEST(Records, RepeatedKeysTakeTheirLastValue) {
  for (Source source : kSources) {
    SCOPED_TRACE(name(source));
    HomeItem item;
    // Traced: "id" is text and then null, so it is absent. "title" goes from a to b, so it is b.
    // "img" goes from 7 to "x.png", so it is the text. The second "ad_data" list of two replaces
    // the first list of one, so the first ad id is "3".
    fillHome(item, R"({"news_data":[{"id":"1","title":"a","id":null,"title":"b","img":7,"img":"x.png"}],
        "ad_data":[{"id":"9"}],"ad_data":[{"id":"3"},{"id":"4"}]})", source);
    ASSERT_EQ(item.newsArray()->size(), 1u);
    const NewsItem& news = *item.newsArray()->at(0);
    EXPECT_FALSE(news.news_id()) << "a text followed by null under the same key is absent";
    EXPECT_EQ(news.title(), "b");
    EXPECT_EQ(news.img(), "x.png");
    ASSERT_EQ(item.dmArray()->size(), 2u);
    EXPECT_EQ(item.dmArray()->at(0)->dm_id(), "3");
  }
}

// Refilling touches only keys the answer has. "img":null counts as absent, so it leaves "kept.png"
// rather than clearing it, and the missing "title" also stays.
TEST(Records, FillingLeavesMissingFieldsAsTheyWere) {
  NewsItem item;
  item.setTitle("kept");
  item.setImg("kept.png");
  item.setNewItem(json(R"({"id":"5","img":null})"));
  EXPECT_EQ(item.news_id(), "5");
  EXPECT_EQ(item.title(), "kept");
  EXPECT_EQ(item.img(), "kept.png");
}

// A number is held as the text it came as, at any size and in any form, on every path.
constexpr const char* kNumbers[] = {
    "18446744073709551616", "-9223372036854775809", "12345678901234567890", "9223372036854775807",
    "-9223372036854775808", "1e400", "-1e400", "2.5e-400", "1e99999999999999999999", "0.1", "-0.0", "-0",
    "1E+2", "1.50", "7"};

// The list mixes integers just past the 64-bit limits, exponents beyond double range, and several
// spellings of zero. Each must come back byte for byte.
TEST(Records, NumbersKeepTheirTextAtAnySize) {
  for (const char* number : kNumbers) {
    SCOPED_TRACE(number);
    for (Source source : kSources) {
      SCOPED_TRACE(name(source));
      HomeItem home;
      // The number also sits in an unread "big" array and a nested object, so the parser must
      // accept it where no record looks. The news id and the ad newsid must equal the exact text.
      fillHome(home, std::string(R"({"status":1,"big":[)") + number + R"(,{"x":)" + number + R"(}],"news_data":[{"id":)" +
                         number + R"(,"title":"t"}],"ad_data":[{"newsid":)" + number + "}]}", source);
      ASSERT_EQ(home.newsArray()->size(), 1u);
      EXPECT_EQ(home.newsArray()->at(0)->news_id(), number);
      EXPECT_EQ(home.dmArray()->at(0)->newsid(), number);
    }
    // The profit and comment records are only filled from a Value here. Both the envelope field
    // and a list element must keep the text.
    ProfitListItem profit;
    profit.setProfitEntity(json(std::string(R"({"allmoney":)") + number + R"(,"income_data":[{"money":)" + number + "}]}"));
    EXPECT_EQ(profit.allmoney(), number);
    EXPECT_EQ(profit.profitArray()->at(0)->money(), number);
    CommentListItem comments;
    comments.setCommentListItemDictionary(json(std::string(R"({"comment_data":[{"time":)") + number + "}]}"));
    EXPECT_EQ(comments.commentArray()->at(0)->time(), number);
  }
}

// This test applies the same presence rule to comments: no key means no list, while null or an
// object under the key gives an empty list.
TEST(Records, CommentListFollowsThePresenceOfItsKey) {
  struct Case {
    const char* answer;
    std::optional<size_t> count;
  };
  const Case cases[] = {
      {R"({"status":"1"})", std::nullopt},
      {R"({"comment_data":[]})", 0},
      {R"({"comment_data":null})", 0},
      {R"({"comment_data":{"content":"x"}})", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    CommentListItem item;
    item.setCommentListItemDictionary(json(c.answer));
    ASSERT_EQ(item.commentArray().has_value(), c.count.has_value());
    if (c.count) {
      EXPECT_EQ(item.commentArray()->size(), *c.count);
    }
  }

  // The second element has no "img", so its picture stays absent while its other fields are
  // filled.
  CommentListItem item;
  item.setCommentListItemDictionary(json(R"({"comment_data":[
      {"content":"第一","img":"http://p/u.png","time":"09:00","username":"a"},
      {"content":"第二","time":"09:01","username":"b"}]})"));
  ASSERT_EQ(item.commentArray()->size(), 2u);
  const CommentItem& first = *item.commentArray()->at(0);
  EXPECT_EQ(first.content(), "第一");
  EXPECT_EQ(first.img(), "http://p/u.png");
  EXPECT_EQ(first.time(), "09:00");
  EXPECT_EQ(first.username(), "a");
  const CommentItem& second = *item.commentArray()->at(1);
  EXPECT_EQ(second.content(), "第二");
  EXPECT_FALSE(second.img());
  EXPECT_EQ(second.username(), "b");
}

// Without "income_data" the profit list still exists, empty, and every money field and the status
// stay absent. In the second answer the `true` element is skipped, leaving two entries.
TEST(Records, ProfitListAlwaysHasAListAndEntriesKeepTheirOwnStatus) {
  ProfitListItem empty;
  empty.setProfitEntity(json(R"({"status":1})"));
  ASSERT_TRUE(empty.profitArray().has_value());
  EXPECT_TRUE(empty.profitArray()->empty());
  EXPECT_FALSE(empty.allmoney());
  EXPECT_FALSE(empty.nopaymoney());
  EXPECT_FALSE(empty.paidmoney());
  EXPECT_FALSE(empty.status());

  ProfitListItem item;
  item.setProfitEntity(json(R"({"status":1,"allmoney":"12.50","nopaymoney":3,"paidmoney":"9.5",
      "income_data":[{"time":"05-01","money":"0.5","status":"0","title":"阅读"},
                     true,
                     {"time":"05-02","money":1,"title":"分享"}]})"));
  EXPECT_EQ(item.allmoney(), "12.50");
  EXPECT_EQ(item.nopaymoney(), "3");
  EXPECT_EQ(item.paidmoney(), "9.5");
  ASSERT_EQ(item.profitArray()->size(), 2u);
  const ProfitEntity& first = *item.profitArray()->at(0);
  EXPECT_EQ(first.time(), "05-01");
  EXPECT_EQ(first.money(), "0.5");
  EXPECT_EQ(first.status(), "0") << "from the element, not the envelope's 1";
  EXPECT_EQ(first.title(), "阅读");
  const ProfitEntity& second = *item.profitArray()->at(1);
  EXPECT_EQ(second.money(), "1");
  EXPECT_FALSE(second.status()) << "the envelope's status never leaks into an entry";
  EXPECT_EQ(second.title(), "分享");
}

// A top-level array or number fills nothing, but the profit record still reports an empty list,
// matching its always-a-list rule.
TEST(Records, ANonObjectAnswerFillsNothing) {
  HomeItem home;
  home.setHomeItemDictionary(json(R"([{"ad_data":[]}])"));
  EXPECT_FALSE(home.dmArray());
  EXPECT_FALSE(home.newsArray());
  ProfitListItem profit;
  profit.setProfitEntity(json("5"));
  ASSERT_TRUE(profit.profitArray());
  EXPECT_TRUE(profit.profitArray()->empty());
}

// Records copy their texts: what is taken out of them stays valid after the record, the list and
// the answer are gone, and a document released while a record lives is reused by the next parse
// without changing the record (the address sanitizer checks the reads).
TEST(Records, RecordsOutliveTheirListAndAnswer) {
  for (Source source : kSources) {
    SCOPED_TRACE(name(source));
    std::shared_ptr<NewsItem> kept;
    std::shared_ptr<DmItem> ad;
    {
      HomeItem home;
      // These texts are too long for a std::string's inline storage, so reading them after their
      // memory is freed would touch the heap, where the address sanitizer sees it.
      fillHome(home, R"({"ad_data":[{"img":"http://p/long-enough-to-leave-the-inline-buffer.jpg"}],
          "news_data":[{"id":"1","title":"第一条新闻的标题足够长"},{"id":2,"title":"二"}]})", source);
      kept = home.newsArray()->at(0);
      ad = home.dmArray()->at(0);
    }
    HomeItem later;
    // This parse happens after the first document was released, so it may reuse that storage; the
    // earlier records must still read their own texts.
    fillHome(later, R"({"news_data":[{"id":"3","title":"后来的答案会用回收的文档"}]})", source);
    EXPECT_EQ(kept->title(), "第一条新闻的标题足够长");
    EXPECT_EQ(kept->news_id(), "1");
    EXPECT_EQ(ad->img(), "http://p/long-enough-to-leave-the-inline-buffer.jpg");
    EXPECT_EQ(later.newsArray()->at(0)->title(), "后来的答案会用回收的文档");
  }
}

// The request core lets go of the answer once the records are made: records kept by the screen
// must not keep the page's document (and its buffers) alive.
TEST(Records, KeptRecordsDoNotKeepTheAnswerAlive) {
  std::string error;
  std::shared_ptr<const base::JsonDocument> document = base::JsonDocument::parse(
      std::string_view(R"({"ad_data":[{"id":"9"}],"news_data":[{"id":"1","title":"标题"}],
          "comment_data":[{"content":"评论"}],"income_data":[{"money":"1"}]})"), &error);
  ASSERT_TRUE(document) << error;
  // The weak pointer only watches the document; it does not keep it alive.
  std::weak_ptr<const base::JsonDocument> answer = document;
  HomeItem home;
  home.setHomeItemDictionary(document->root());
  CommentListItem comments;
  comments.setCommentListItemDictionary(document->root());
  ProfitListItem profit;
  profit.setProfitEntity(document->root());
  std::shared_ptr<NewsItem> kept = home.newsArray()->at(0);
  // Once this reference is dropped, expiry proves that none of the home, comment or profit records
  // holds the document, yet their texts stay readable.
  document.reset();
  EXPECT_TRUE(answer.expired());
  EXPECT_EQ(kept->title(), "标题");
  EXPECT_EQ(comments.commentArray()->at(0)->content(), "评论");
  EXPECT_EQ(profit.profitArray()->at(0)->money(), "1");
}

// The second fill sets "id" and "img" and leaves the first answer's title in place. The title is
// long enough to live on the heap, so a dangling reference would show.
TEST(Records, RefillingFromAnotherAnswerKeepsTheEarlierTexts) {
  NewsItem item;
  item.setNewItem(json(R"({"id":"1","title":"first answer's title, long enough for the heap"})"));
  item.setNewItem(json(R"({"id":"2","img":"http://p/2.jpg"})"));
  EXPECT_EQ(item.news_id(), "2");
  EXPECT_EQ(item.img(), "http://p/2.jpg");
  EXPECT_EQ(item.title(), "first answer's title, long enough for the heap");

  HomeItem home;
  home.setHomeItemDictionary(json(R"({"news_data":[{"title":"from the list's answer"}]})"));
  std::shared_ptr<NewsItem> listed = home.newsArray()->at(0);
  listed->setNewItem(json(R"({"id":"3"})"));
  // Replacing the home record drops its list. The shared pointer keeps the item, and both its
  // refilled id and its title from the list's answer survive.
  home = HomeItem();
  EXPECT_EQ(listed->news_id(), "3");
  EXPECT_EQ(listed->title(), "from the list's answer");
}
