#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace localservice {

struct IncomeEntry {
  std::string time;
  std::string title;
  int cents = 0;
  bool paid = false;
};

struct UserRecord {
  int id = 0;
  std::string username, mobile, password, email, trueName, gender, intro, alipayName;
  std::vector<IncomeEntry> income;  // newest first
};

struct Registration {
  std::string mobile, username, password, surePassword, code, alipayName;
};

// Users, verification codes and session tokens. Thread-safe.
class AccountBook {
public:
  struct Outcome {
    std::optional<UserRecord> user;  // set on success
    std::string token;               // the new session ("sign")
    std::string error;               // the message for "errorMsg" otherwise
  };

  AccountBook();  // holds the demo user

  // A fresh six-digit code for an 11-character mobile number; nothing when the number is not one.
  std::optional<std::string> sendCode(const std::string& mobile);
  std::optional<std::string> sentCode(const std::string& mobile) const;

  Outcome registerUser(const Registration& form);
  Outcome login(const std::string& nameOrMobile, const std::string& password);
  bool logout(const std::string& token);
  std::optional<UserRecord> userForToken(const std::string& token) const;

  static std::vector<IncomeEntry> demoIncome();

private:
  std::string newSessionLocked(int userId);
  const UserRecord* findLocked(const std::string& nameOrMobile) const;

  mutable std::mutex mutex_;
  std::vector<UserRecord> users_;
  std::map<std::string, std::string> codes_;   // mobile -> code
  std::map<std::string, int> sessions_;        // token -> user id
  std::mt19937_64 random_;
};

}  // namespace localservice
