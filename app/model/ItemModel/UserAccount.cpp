/*
 * Holds the one shared account: instance() creates it on first use under a mutex, and the
 * constructor loads the saved property list. restoreAccount copies an answer's fields in memory,
 * updateAccount also writes them out, and logout clears the token, profile fields, file and
 * remembered credentials. The file and the answer name some fields differently ("photo_url"
 * against "img", "email" against "useremail", "session_id" against "sign"), so readFile and
 * saveAccount share one key set and restoreAccount uses another.
 */
#include "model/ItemModel/UserAccount.h"

#include <filesystem>
#include <mutex>

#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/UserDefaults.h"
#include "model/ItemModel/JsonText.h"

namespace {

// Guards gInstance only; the account's own fields take no lock.
std::mutex gInstanceMutex;
std::shared_ptr<UserAccount> gInstance;

// An absent field gets no key, so the next readFile leaves it absent too.
void putText(base::Value::Dict& dict, const char* key, const UserAccount::Text& field) {
  if (field) dict.set(key, base::Value(*field));
}

// Any non-null value is kept as it came, arrays and objects included; a null or missing key keeps
// the earlier colour.
void fillColour(const base::Value& dict, std::string_view key, std::optional<base::Value>& field) {
  const base::Value* value = dict.find(key);
  if (value && !value->isNull()) field = *value;
}

}  // namespace

std::shared_ptr<UserAccount> UserAccount::instance() {
  std::lock_guard lock(gInstanceMutex);
  // Every later call returns this same object until resetInstanceForTesting drops it.
  if (!gInstance) gInstance = std::make_shared<UserAccount>();
  return gInstance;
}

void UserAccount::resetInstanceForTesting() {
  std::lock_guard lock(gInstanceMutex);
  gInstance.reset();
}

UserAccount::UserAccount() { readFile(); }

std::string UserAccount::savePath() { return base::paths::caches() + "/Account.plist"; }

void UserAccount::readFile() {
  base::removeStaleTemporaries(savePath());
  std::error_code error;
  if (!std::filesystem::exists(savePath(), error)) return;
  std::optional<base::Value> file = base::readPropertyListFile(savePath());
  if (!file || !file->isDict()) return;  // unreadable: stay signed out, silently
  const base::Value& dict = *file;
  // Read whenever present, though saveAccount only ever writes it as true.
  if (const base::Value* model = dict.find("model")) model_ = model->asBool();
  // Bytes holding a NUL (a data entry) are no text the file could hold again: left out.
  auto fill = [&](std::string_view key, Text& field) {
    const base::Value* value = dict.find(key);
    if (!value || (value->isString() && value->asStringView().find('\0') != std::string_view::npos)) return;
    // A number or boolean in the file becomes its decimal text, as in an answer; null or a
    // container leaves the field empty.
    if (auto text = JsonText::textOf(*value)) field = std::move(*text);
  };
  fill("user_id", user_id_);
  fill("mobile", mobile_);
  fill("email", email_);
  fill("user_name", user_name_);
  fill("true_name", true_name_);
  fill("gender", gender_);
  fill("intro", intro_);
  fill("photo_url", user_icon_);
  fill("session_id", session_id_);
}

void UserAccount::restoreAccount(const base::Value& response) {
  static constexpr JsonText::Field<UserAccount> kFields[] = {
      {"user_id", &UserAccount::user_id_},     {"mobile", &UserAccount::mobile_},
      {"img", &UserAccount::user_icon_},       {"useremail", &UserAccount::email_},
      {"username", &UserAccount::user_name_},  {"true_name", &UserAccount::true_name_},
      {"gender", &UserAccount::gender_},       {"intro", &UserAccount::intro_},
  };
  // Keys absent or null in the answer keep their values, so a partial answer clears nothing.
  JsonText::fill(*this, kFields, response);
  // The token is always held as text: "%@" of whatever the service sent (a number -> its digits).
  if (const base::Value* sign = response.find("sign"); sign && !sign->isNull()) session_id_ = sign->description();
  // The colours live only in memory: saveAccount writes neither of them.
  fillColour(response, "bgColor", bgColor_);
  fillColour(response, "fontColor", fontColor_);
}

void UserAccount::updateAccount(const base::Value& response) {
  // Restore first, so the save writes the fields just taken from the answer.
  restoreAccount(response);
  saveAccount();
}

void UserAccount::saveAccount() const {
  base::Value::Dict dict;
  // false is stored as no key at all; readFile then leaves model_ at its default false.
  if (model_) dict.set("model", base::Value(true));
  putText(dict, "user_id", user_id_);
  putText(dict, "mobile", mobile_);
  putText(dict, "email", email_);
  putText(dict, "user_name", user_name_);
  putText(dict, "true_name", true_name_);
  putText(dict, "gender", gender_);
  putText(dict, "intro", intro_);
  putText(dict, "photo_url", user_icon_);
  putText(dict, "session_id", session_id_);
  // Owner-only: the file holds the session token.
  base::writePropertyListFile(base::Value(std::move(dict)), savePath(), 0600);
}

// An empty token counts as signed out, the same as no token.
bool UserAccount::isLogin() const { return session_id_ && !session_id_->empty(); }

void UserAccount::rememberCredentials(const std::string& name, const std::string& password) {
  base::UserDefaults& defaults = base::UserDefaults::standard();
  defaults.setString(kRememberedNameKey, name);
  defaults.setString(kRememberedPasswordKey, password);
  defaults.synchronize();
}

void UserAccount::logout() {
  base::UserDefaults& defaults = base::UserDefaults::standard();
  defaults.removeObjectForKey(kRememberedNameKey);
  defaults.removeObjectForKey(kRememberedPasswordKey);
  defaults.synchronize();

  for (Text* field : {&session_id_, &true_name_, &user_id_, &user_name_, &mobile_, &gender_, &intro_, &email_,
                      &user_icon_}) {
    // These are the fields the file stores; model_, region_id_, location_CityName_ and the colours
    // keep their values.
    field->reset();
  }
  std::error_code ignored;
  // A missing file is no error here: the error code is ignored.
  std::filesystem::remove(savePath(), ignored);
}
