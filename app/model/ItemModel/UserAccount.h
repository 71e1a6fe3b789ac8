#pragma once
// The one user account: filled from a login or registration answer, kept in the caches
// folder's Account.plist so it survives a restart, and emptied by logout. Signed in means a
// non-empty session token. Used on the main thread only (no lock); `instance` itself is safe
// to reach first from several threads.
//
// A JSON null in an answer counts as absent (the field keeps its value), so a null "sign"
// never becomes a token and a later save never meets a value a property list cannot hold.
#include <memory>
#include <optional>
#include <string>

#include "base/Value.h"

class UserAccount {
public:
  using Text = std::optional<std::string>;

  static std::shared_ptr<UserAccount> instance();
  // Tests: forget the shared account so the next instance() reads the file again.
  static void resetInstanceForTesting();

  // Reads the account file when there is one; otherwise everything stays empty, model false.
  UserAccount();

  static std::string savePath();  // <caches>/Account.plist

  void restoreAccount(const base::Value& response);
  void updateAccount(const base::Value& response);  // restoreAccount + saveAccount
  void saveAccount() const;                         // atomic; a failed write is ignored
  bool isLogin() const;
  // Forgets the session, the file and the remembered credentials.
  void logout();

  // The credentials of the last successful sign-in, kept in the user defaults under these keys
  // for the sign-in at the next launch until logout.
  static constexpr const char* kRememberedNameKey = "useremail";
  static constexpr const char* kRememberedPasswordKey = "password";
  static void rememberCredentials(const std::string& name, const std::string& password);

  bool model() const { return model_; }
  void setModel(bool value) { model_ = value; }
  const Text& user_icon() const { return user_icon_; }
  void setUser_icon(Text value) { user_icon_ = std::move(value); }
  const Text& user_id() const { return user_id_; }
  void setUser_id(Text value) { user_id_ = std::move(value); }
  const Text& mobile() const { return mobile_; }
  void setMobile(Text value) { mobile_ = std::move(value); }
  const Text& email() const { return email_; }
  void setEmail(Text value) { email_ = std::move(value); }
  const Text& user_name() const { return user_name_; }
  void setUser_name(Text value) { user_name_ = std::move(value); }
  const Text& true_name() const { return true_name_; }
  void setTrue_name(Text value) { true_name_ = std::move(value); }
  const Text& gender() const { return gender_; }
  void setGender(Text value) { gender_ = std::move(value); }
  const Text& intro() const { return intro_; }
  void setIntro(Text value) { intro_ = std::move(value); }
  const Text& session_id() const { return session_id_; }
  void setSession_id(Text value) { session_id_ = std::move(value); }
  const Text& region_id() const { return region_id_; }
  void setRegion_id(Text value) { region_id_ = std::move(value); }
  const Text& location_CityName() const { return location_CityName_; }
  void setLocation_CityName(Text value) { location_CityName_ = std::move(value); }
  // Colours are held exactly as the service sent them (any JSON value); nothing reads them.
  const std::optional<base::Value>& bgColor() const { return bgColor_; }
  void setBgColor(std::optional<base::Value> value) { bgColor_ = std::move(value); }
  const std::optional<base::Value>& fontColor() const { return fontColor_; }
  void setFontColor(std::optional<base::Value> value) { fontColor_ = std::move(value); }

private:
  void readFile();

  bool model_ = false;
  Text user_icon_;
  Text user_id_;
  Text mobile_;
  Text email_;
  Text user_name_;
  Text true_name_;
  Text gender_;
  Text intro_;
  Text session_id_;
  Text region_id_;
  Text location_CityName_;
  std::optional<base::Value> bgColor_;
  std::optional<base::Value> fontColor_;
};
