/*
 * answer dispatches an endpoint file name to one handler. Each handler reads the decoded fields
 * and builds a base::Value envelope: status 1 on success, or failure's status 0 with errorMsg.
 * Read-only handlers draw on the NewsCatalog; registration, login, logout and comment change
 * AccountBook or CommentBoard through references that must outlive this object. Handlers behind a
 * login first resolve the "sign" field to a user. Paging goes through page, which caps the page
 * size and clamps ranges to the list length.
 */
#include "ServiceEndpoints.h"

#include <fmt/format.h>

#include <charconv>
#include <ctime>
#include <cstdio>

#include "ChineseText.h"
#include "PictureStudio.h"

namespace localservice {

using base::Value;

namespace {

constexpr int64_t kMaxPageSize = 1000;

Value failure(const char* message) {
  Value::Dict d;
  d.set("status", 0);
  d.set("errorMsg", message);
  return Value(std::move(d));
}

Value success(const char* result) {
  Value::Dict d;
  d.set("status", 1);
  d.set("result", result);
  return Value(std::move(d));
}

// A whole non-negative decimal; nothing for anything else. Missing fields take `fallback`.
std::optional<int64_t> number(const FormFields& f, std::string_view name, int64_t fallback) {
  // A missing field gives fallback. A present value that is empty, "+5" or "7x" gives nothing,
  // because from_chars must consume the whole text. "-2" parses but is refused by the sign check.
  auto text = fieldValue(f, name);
  if (!text) return fallback;
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (ec != std::errc() || end != text->data() + text->size() || value < 0) return std::nullopt;
  return value;
}

struct Page {
  size_t begin = 0, end = 0;
};

// Page `pageid` (from 1) of `pagesize` items out of `total`; nothing when the numbers are unusable.
std::optional<Page> page(const FormFields& f, int64_t defaultSize, size_t total) {
  // Example: pageid 3, pagesize 10, total 25 gives 20..25. pageid 4 clamps first to 25 and gives
  // the empty range 25..25 rather than a failure.
  auto id = number(f, "pageid", 1), size = number(f, "pagesize", defaultSize);
  if (!id || !size || *id < 1 || *size < 1) return std::nullopt;
  int64_t per = std::min(*size, kMaxPageSize);
  // pageid is capped at INT32_MAX, so its product with per (at most 1000) stays inside int64_t.
  int64_t first = std::min<int64_t>((std::min<int64_t>(*id, INT32_MAX) - 1) * per, static_cast<int64_t>(total));
  return Page{static_cast<size_t>(first), static_cast<size_t>(std::min<int64_t>(first + per, total))};
}

std::string pictureUrl(const std::string& root, PictureKind kind, int id) {
  // path starts with a slash and root ends with one, so the first character is dropped: root +
  // "pictures/news/3.jpg".
  return root + PictureStudio::path({kind, id}).substr(1);
}

std::string nowText() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  // localtime_r is the POSIX re-entrant form, so concurrent handlers do not share static tm
  // storage. The text has minute precision.
  localtime_r(&t, &tm);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
}

std::string trimmed(const std::string& s) {
  // Empty or whitespace-only input gives an empty string, because both searches return npos.
  size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace

ServiceEndpoints::ServiceEndpoints(const NewsCatalog& news, AccountBook& accounts, CommentBoard& comments)
    : news_(news), accounts_(accounts), comments_(comments) {}

std::string ServiceEndpoints::moneyText(int cents) {
  // Zeros are stripped from the right and the dot always halts the loop. 0 goes "0.00", then "0.",
  // then "0", and 1000 keeps its "10".
  std::string text = fmt::format("{}.{:02}", cents / 100, cents % 100);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// Matching is exact and case-sensitive. Any other name gives nothing, so no envelope is built for
// it.
std::optional<Value> ServiceEndpoints::answer(const std::string& endpoint, const FormFields& f, const std::string& root) {
  if (endpoint == "homeportal.php") return homeportal(f, root);
  if (endpoint == "newscontent.php") return newscontent(f, root);
  if (endpoint == "getcode.php") return getcode(f);
  if (endpoint == "userregister.php") return userregister(f, root);
  if (endpoint == "userlogin.php") return userlogin(f, root);
  if (endpoint == "userlogout.php") return userlogout(f);
  if (endpoint == "commentlist.php") return commentlist(f, root);
  if (endpoint == "comment.php") return comment(f);
  if (endpoint == "incomeinfo.php") return incomeinfo(f);
  return std::nullopt;
}

Value ServiceEndpoints::homeportal(const FormFields& f, const std::string& root) const {
  const auto& all = news_.articles();
  // Default page size is 10. An unusable pageid or pagesize refuses the whole request before any
  // advert is built.
  auto range = page(f, 10, all.size());
  if (!range) return failure("参数错误");
  Value::Array ads;
  // Every page carries all adverts, including an empty page past the end.
  for (const auto& ad : news_.adverts()) {
    Value::Dict d;
    d.set("id", std::to_string(ad.id));
    d.set("title", ad.title);
    d.set("img", pictureUrl(root, PictureKind::Advert, ad.id));
    d.set("newsid", std::to_string(ad.newsId));
    ads.emplace_back(std::move(d));
  }
  Value::Array items;
  items.reserve(range->end - range->begin);
  for (size_t i = range->begin; i < range->end; ++i) {
    const auto& a = all[i];
    Value::Dict d;
    d.set("id", std::to_string(a.id));
    d.set("style", a.style);
    d.set("time", a.time);
    d.set("title", a.title);
    // Articles without a picture leave out the "img" key entirely.
    if (a.hasPicture) d.set("img", pictureUrl(root, PictureKind::News, a.id));
    d.set("browsetimes", a.browsetimes);
    d.set("type", a.type);
    items.emplace_back(std::move(d));
  }
  Value::Dict d;
  d.set("status", 1);
  d.set("ad_data", std::move(ads));
  d.set("news_data", std::move(items));
  return Value(std::move(d));
}

Value ServiceEndpoints::newscontent(const FormFields& f, const std::string& root) const {
  auto id = number(f, "newsid", 0);
  // A missing newsid falls back to 0, which find rejects. The id is capped at INT32_MAX before the
  // int cast, so huge values miss instead of wrapping.
  const NewsArticle* a = id ? news_.find(static_cast<int>(std::min<int64_t>(*id, INT32_MAX))) : nullptr;
  if (!a) return failure("文章不存在");
  std::string content;
  // Paragraphs are joined with single newlines and no trailing newline.
  for (const auto& p : news_.paragraphs(a->id)) content += (content.empty() ? "" : "\n") + p;
  Value::Dict d;
  d.set("status", 1);
  d.set("id", std::to_string(a->id));
  d.set("title", a->title);
  d.set("time", a->time);
  if (a->hasPicture) d.set("img", pictureUrl(root, PictureKind::News, a->id));
  d.set("browsetimes", a->browsetimes);
  d.set("type", a->type);
  d.set("content", content);
  return Value(std::move(d));
}

Value ServiceEndpoints::getcode(const FormFields& f) {
  auto mobile = fieldValue(f, "mobile");
  // A missing mobile skips sendCode; a missing field and a sendCode that returns nothing both end
  // in the same error.
  auto code = mobile ? accounts_.sendCode(*mobile) : std::nullopt;
  if (!code) return failure("手机号码格式不正确");
  std::fprintf(stderr, "local-service: verification code %s sent to %s\n", code->c_str(), mobile->c_str());
  return success("验证码已发送");
}

Value ServiceEndpoints::accountAnswer(const UserRecord& user, const std::string& token, const std::string& root) {
  Value::Dict d;
  d.set("status", 1);
  d.set("user_id", std::to_string(user.id));
  d.set("mobile", user.mobile);
  d.set("img", pictureUrl(root, PictureKind::Avatar, user.id));
  d.set("useremail", user.email);
  d.set("username", user.username);
  d.set("true_name", user.trueName);
  d.set("gender", user.gender);
  d.set("intro", user.intro);
  // The session token goes back as "sign", the field that logout, commentlist, comment and
  // incomeinfo read.
  d.set("sign", token);
  d.set("bgColor", "#1B1C20");
  d.set("fontColor", "#FFFFFF");
  return Value(std::move(d));
}

Value ServiceEndpoints::userregister(const FormFields& f, const std::string& root) {
  // Missing fields become empty strings, and registerUser receives them as they are.
  auto get = [&](const char* name) { return fieldValue(f, name).value_or(""); };
  auto out = accounts_.registerUser(
      {get("mobile"), get("username"), get("password"), get("surepassword"), get("code"), get("alipayname")});
  if (!out.user) return failure(out.error.c_str());
  return accountAnswer(*out.user, out.token, root);
}

Value ServiceEndpoints::userlogin(const FormFields& f, const std::string& root) {
  auto out = accounts_.login(fieldValue(f, "useremail").value_or(""), fieldValue(f, "password").value_or(""));
  if (!out.user) return failure(out.error.c_str());
  return accountAnswer(*out.user, out.token, root);
}

Value ServiceEndpoints::userlogout(const FormFields& f) {
  if (!accounts_.logout(fieldValue(f, "sign").value_or(""))) return failure("请先登录");
  return success("退出成功");
}

Value ServiceEndpoints::commentlist(const FormFields& f, const std::string& root) {
  // Login is checked before the article, so a bad sign with a bad newsid reports the login
  // failure.
  if (!accounts_.userForToken(fieldValue(f, "sign").value_or(""))) return failure("请先登录");
  auto id = number(f, "newsid", 0);
  const NewsArticle* a = id ? news_.find(static_cast<int>(std::min<int64_t>(*id, INT32_MAX))) : nullptr;
  if (!a) return failure("文章不存在");
  auto thread = comments_.newestFirst(a->id);
  // The default page size of 1000 equals kMaxPageSize, so without pagesize one page holds up to
  // 1000 comments of the thread.
  auto range = page(f, 1000, thread.size());
  if (!range) return failure("参数错误");
  Value::Array items;
  for (size_t i = range->begin; i < range->end; ++i) {
    const auto& c = thread[i];
    Value::Dict d;
    d.set("content", c.content);
    d.set("img", pictureUrl(root, PictureKind::Avatar, c.avatarId));
    d.set("time", c.time);
    d.set("username", c.username);
    items.emplace_back(std::move(d));
  }
  Value::Dict d;
  d.set("status", 1);
  d.set("comment_data", std::move(items));
  return Value(std::move(d));
}

Value ServiceEndpoints::comment(const FormFields& f) {
  auto user = accounts_.userForToken(fieldValue(f, "sign").value_or(""));
  if (!user) return failure("请先登录");
  auto id = number(f, "newsid", 0);
  const NewsArticle* a = id ? news_.find(static_cast<int>(std::min<int64_t>(*id, INT32_MAX))) : nullptr;
  if (!a) return failure("文章不存在");
  // Trimming comes before both checks: a comment of only spaces counts as empty, and the length
  // limit counts code points of the trimmed text, not bytes.
  std::string text = trimmed(fieldValue(f, "comment").value_or(""));
  if (text.empty()) return failure("评论内容不能为空");
  if (text::codePoints(text) > CommentBoard::kMaxCommentChars) return failure("评论内容不能超过500字");
  comments_.add(a->id, {user->username, text, nowText(), user->id});
  return success("评论成功");
}

Value ServiceEndpoints::incomeinfo(const FormFields& f) const {
  auto user = accounts_.userForToken(fieldValue(f, "sign").value_or(""));
  if (!user) return failure("请先登录");
  const auto& entries = user->income;
  auto range = page(f, 10, entries.size());
  if (!range) return failure("参数错误");
  // Totals run over every entry, not just the page shown, so allmoney is the same on each page.
  // paidmoney is derived as all minus unpaid.
  int all = 0, unpaid = 0;
  for (const auto& e : entries) {
    all += e.cents;
    if (!e.paid) unpaid += e.cents;
  }
  Value::Array items;
  for (size_t i = range->begin; i < range->end; ++i) {
    const auto& e = entries[i];
    Value::Dict d;
    d.set("time", e.time);
    d.set("money", moneyText(e.cents));
    // "是" marks a paid entry and "否" an unpaid one.
    d.set("status", e.paid ? "是" : "否");
    d.set("title", e.title);
    items.emplace_back(std::move(d));
  }
  Value::Dict d;
  d.set("status", 1);
  d.set("allmoney", moneyText(all));
  d.set("nopaymoney", moneyText(unpaid));
  d.set("paidmoney", moneyText(all - unpaid));
  d.set("income_data", std::move(items));
  return Value(std::move(d));
}

}  // namespace localservice
