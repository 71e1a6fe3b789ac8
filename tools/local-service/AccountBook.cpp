/*
 * Holds the local service's accounts in memory: a demo user made at construction, one pending code
 * per mobile, and sessions mapping random tokens to user ids. sendCode comes before registerUser;
 * registration and login hand out a token that userForToken resolves and logout drops. The shared
 * tables are touched only under mutex_, which the Locked helpers expect their caller to hold.
 */
#include "AccountBook.h"

#include <fmt/format.h>

#include "ChineseText.h"

namespace localservice {

namespace {

// A minute count: day 168 plus 20 hours, 241920 + 1200 = 243120.
constexpr int64_t kIncomeNewestMinute = 168 * 1440 + 20 * 60;  // 2014-06-18 20:00

}  // namespace

std::vector<IncomeEntry> AccountBook::demoIncome() {
  // 23 entries: 12.5 earned in all, 3 of it not yet paid (the six newest entries of 0.5).
  static constexpr const char* kKinds[] = {"阅读新闻奖励", "分享文章奖励", "邀请好友奖励"};
  std::vector<IncomeEntry> entries;
  for (int i = 0; i < 23; ++i) {
    IncomeEntry e;
    // Entries step back 613 minutes each, so the oldest, i = 22, is 13486 minutes before the
    // newest.
    e.time = text::timeText(kIncomeNewestMinute - i * 613);
    e.title = kKinds[i % 3];
    e.cents = i == 10 ? 150 : 50;
    e.paid = i >= 6;
    entries.push_back(std::move(e));
  }
  return entries;
}

AccountBook::AccountBook() : random_(std::random_device{}()) {
  UserRecord demo;
  demo.id = 1;
  demo.username = "demo";
  demo.mobile = "13800138000";
  demo.password = "123456";
  demo.email = "demo@taluno.local";
  demo.trueName = "张三";
  demo.gender = "男";
  demo.intro = "每天读一点新闻。";
  demo.alipayName = "demo@alipay";
  demo.income = demoIncome();
  users_.push_back(std::move(demo));
}

std::optional<std::string> AccountBook::sendCode(const std::string& mobile) {
  if (text::codePoints(mobile) != 11) return std::nullopt;
  std::lock_guard lock(mutex_);
  // Six digits with leading zeros, e.g. 4217 gives "004217"; a new code replaces the mobile's
  // earlier one.
  std::string code = fmt::format("{:06}", random_() % 1000000);
  codes_[mobile] = code;
  return code;
}

std::optional<std::string> AccountBook::sentCode(const std::string& mobile) const {
  std::lock_guard lock(mutex_);
  auto it = codes_.find(mobile);
  if (it == codes_.end()) return std::nullopt;
  return it->second;
}

AccountBook::Outcome AccountBook::registerUser(const Registration& f) {
  Outcome out;
  if (f.mobile.empty() || f.username.empty() || f.password.empty() || f.code.empty() || f.alipayName.empty()) {
    out.error = "请填写完整的注册信息";
    return out;
  }
  if (f.password != f.surePassword) {
    out.error = "两次输入密码不一致";
    return out;
  }
  std::lock_guard lock(mutex_);
  auto code = codes_.find(f.mobile);
  if (code == codes_.end() || code->second != f.code) {
    out.error = "验证码错误";
    return out;
  }
  for (const auto& user : users_) {
    // Mobiles and usernames are also checked against each other, since findLocked lets login match
    // either field; the code is used up only once these pass, so a rejected form can retry with
    // it.
    if (user.mobile == f.mobile || user.username == f.mobile) {
      out.error = "该手机号已注册";
      return out;
    }
    if (user.username == f.username || user.mobile == f.username) {
      out.error = "用户名已存在";
      return out;
    }
  }
  codes_.erase(code);
  UserRecord user;
  // Ids follow users_ order (the demo user is 1, then size + 1), which userForToken relies on to
  // read users_[id - 1].
  user.id = static_cast<int>(users_.size()) + 1;
  user.username = f.username;
  user.mobile = f.mobile;
  user.password = f.password;
  user.alipayName = f.alipayName;
  users_.push_back(user);
  out.token = newSessionLocked(user.id);
  out.user = std::move(user);
  return out;
}

AccountBook::Outcome AccountBook::login(const std::string& nameOrMobile, const std::string& password) {
  Outcome out;
  std::lock_guard lock(mutex_);
  // An empty name fails without a search; an unknown name and a wrong password give the same
  // error.
  const UserRecord* user = nameOrMobile.empty() ? nullptr : findLocked(nameOrMobile);
  if (!user || user->password != password) {
    out.error = "用户名或密码错误";
    return out;
  }
  out.user = *user;
  out.token = newSessionLocked(user->id);
  return out;
}

bool AccountBook::logout(const std::string& token) {
  std::lock_guard lock(mutex_);
  return sessions_.erase(token) > 0;
}

std::optional<UserRecord> AccountBook::userForToken(const std::string& token) const {
  std::lock_guard lock(mutex_);
  auto it = sessions_.find(token);
  if (it == sessions_.end()) return std::nullopt;
  return users_[static_cast<size_t>(it->second - 1)];
}

std::string AccountBook::newSessionLocked(int userId) {
  std::string token = fmt::format("{:016x}{:016x}", random_(), random_());
  sessions_[token] = userId;
  return token;
}

const UserRecord* AccountBook::findLocked(const std::string& nameOrMobile) const {
  for (const auto& user : users_) {
    if (user.username == nameOrMobile || user.mobile == nameOrMobile) return &user;
  }
  return nullptr;
}

}  // namespace localservice
