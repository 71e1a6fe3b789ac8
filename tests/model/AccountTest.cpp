// The account: filling from answers, the file (checked with libplist directly), logout.
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "LibplistFile.h"
#include "ModelFixture.h"
#include "base/Json.h"
#include "base/UserDefaults.h"
#include "model/ItemModel/UserAccount.h"
#include "model/requestModel/TNRequestManager.h"

namespace {

// A parse failure is recorded as a non-fatal test failure, and whatever value the result held is
// still returned.
base::Value json(std::string_view text) {
  base::JsonResult result = base::parseJson(text);
  EXPECT_TRUE(result.ok()) << result.error;
  return result.value;
}

std::vector<std::string> keysOf(const std::vector<PlistEntry>& entries) {
  std::vector<std::string> keys;
  for (const PlistEntry& e : entries) keys.push_back(e.key);
  return keys;
}

// "sign" is a JSON number, bgColor a string and fontColor an object. The tests use these to check
// number-to-text conversion and that colours are kept as received.
constexpr const char* kLoginAnswer = R"({"status":1,"user_id":"7","mobile":"13800138000",
  "img":"http://p/u7.png","useremail":"demo@x","username":"demo","true_name":"张三","gender":"男",
  "intro":"你好","sign":987654321,"bgColor":"#112233","fontColor":{"r":1}})";

}  // namespace

class AccountTest : public ModelFixture {};

TEST_F(AccountTest, LoginFillsSavesAndAFreshAccountReadsItBack) {
  // The scripted service answers the next userlogin.php request with this body.
  service().enqueue("userlogin.php", localservice::ScriptedAnswer::json(kLoginAnswer));
  std::shared_ptr<UserAccount> received;
  TNRequestManager::sharedRequest()->requestLoginWithParamer(
      {{"useremail", "demo"}, {"password", "s3cret-pw"}},
      [&](const std::shared_ptr<UserAccount>& account) {
        // The file is written before the caller hears of the success.
        EXPECT_TRUE(std::filesystem::exists(UserAccount::savePath()));
        received = account;
      },
      [&](const std::string& message) { ADD_FAILURE() << message; });
  // waitFor pumps until the success callback has stored the account.
  waitFor([&] { return received != nullptr; });

  // The account handed to the callback is the shared instance itself.
  ASSERT_EQ(received, UserAccount::instance());
  EXPECT_EQ(received->session_id(), "987654321") << "a number in \"sign\" becomes its decimal text";
  EXPECT_TRUE(received->isLogin());
  EXPECT_EQ(received->user_icon(), "http://p/u7.png");
  EXPECT_EQ(received->email(), "demo@x");
  EXPECT_EQ(received->user_name(), "demo");
  ASSERT_TRUE(received->bgColor());
  EXPECT_EQ(*received->bgColor(), base::Value("#112233"));
  ASSERT_TRUE(received->fontColor());
  EXPECT_TRUE(received->fontColor()->isDict()) << "colours are held as received";

  EXPECT_EQ(UserAccount::savePath(), home_->path() + "/Library/Caches/Account.plist");
  std::vector<PlistEntry> file = readWithLibplist(UserAccount::savePath());
  // Keys are written in a fixed order. True name is at index 4, the picture url at index 7 and the
  // token last, which the checks below index into.
  EXPECT_EQ(keysOf(file), (std::vector<std::string>{"user_id", "mobile", "email", "user_name", "true_name", "gender",
                                                    "intro", "photo_url", "session_id"}));
  EXPECT_EQ(file.back().text, "987654321");
  EXPECT_EQ(file[7].text, "http://p/u7.png");
  EXPECT_EQ(file[4].text, "张三");
  std::string bytes = readFile(UserAccount::savePath());
  EXPECT_EQ(bytes.find("s3cret-pw"), std::string::npos) << "never the password";
  // The file must not be readable by others.
  EXPECT_EQ(std::filesystem::status(UserAccount::savePath()).permissions() & std::filesystem::perms::others_read,
            std::filesystem::perms::none);

  // The token, the key "sign" and the password must never reach the log.
  for (const std::string& line : logLines()) {
    EXPECT_EQ(line.find("987654321"), std::string::npos) << line;
    EXPECT_EQ(line.find("sign"), std::string::npos) << line;
    EXPECT_EQ(line.find("s3cret-pw"), std::string::npos) << line;
  }
  bool logged = false;
  for (const std::string& line : logLines()) logged = logged || line.find("13800138000") != std::string::npos;
  EXPECT_TRUE(logged) << "the rest of the answer is still logged";

  // A newly built account loads the saved file. The model flag was never set, so it is absent, and
  // the colours are not among the saved keys.
  UserAccount fresh;
  EXPECT_FALSE(fresh.model());
  EXPECT_EQ(fresh.user_id(), "7");
  EXPECT_EQ(fresh.mobile(), "13800138000");
  EXPECT_EQ(fresh.email(), "demo@x");
  EXPECT_EQ(fresh.user_name(), "demo");
  EXPECT_EQ(fresh.true_name(), "张三");
  EXPECT_EQ(fresh.gender(), "男");
  EXPECT_EQ(fresh.intro(), "你好");
  EXPECT_EQ(fresh.user_icon(), "http://p/u7.png");
  EXPECT_EQ(fresh.session_id(), "987654321");
  EXPECT_TRUE(fresh.isLogin());
  EXPECT_FALSE(fresh.bgColor()) << "colours are not saved";
}

// A token of any size or form is saved and read back as the very text the service sent.
TEST_F(AccountTest, ANumericTokenIsSavedAsTheTextItCameAs) {
  const char* signs[] = {"12345678901234567890", "18446744073709551616", "-9223372036854775809", "1e400",
                         "1e99999999999999999999", "0.1", "-0.0", "1E+2", "987654321"};
  for (const char* sign : signs) {
    SCOPED_TRACE(sign);
    // Each value is spliced in unquoted, so the service sends it as a raw JSON number for both
    // user_id and sign.
    std::string answer = std::string(R"({"status":1,"user_id":)") + sign + R"(,"sign":)" + sign + "}";
    service().enqueue("userlogin.php", localservice::ScriptedAnswer::json(answer));
    std::shared_ptr<UserAccount> received;
    bool failed = false;
    TNRequestManager::sharedRequest()->requestLoginWithParamer(
        {{"useremail", "demo"}, {"password", "pw"}}, [&](const std::shared_ptr<UserAccount>& a) { received = a; },
        [&](const std::string& message) {
          ADD_FAILURE() << message;
          failed = true;
        });
    // Waits for either callback, so a failed login ends the wait instead of hanging.
    waitFor([&] { return received != nullptr || failed; });
    ASSERT_TRUE(received);
    EXPECT_EQ(received->session_id(), sign);
    EXPECT_EQ(received->user_id(), sign);
    std::vector<PlistEntry> file = readWithLibplist(UserAccount::savePath());
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.back().key, "session_id");
    EXPECT_EQ(file.back().text, sign);
    // Reading the file back must give the same text, not a reformatted number.
    UserAccount fresh;
    EXPECT_EQ(fresh.session_id(), sign);
  }
}

// A data entry holding a NUL is no text the file could hold again; other data reads as text.
TEST_F(AccountTest, FileBytesWithANulAreNoText) {
  std::filesystem::create_directories(std::filesystem::path(UserAccount::savePath()).parent_path());
  // A hand-written XML plist stores photo_url and mobile as data entries rather than strings.
  std::ofstream(UserAccount::savePath()) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>photo_url</key><data>VVoAAQ==</data>
<key>mobile</key><data>MTM4</data>
<key>session_id</key><string>tok</string>
</dict></plist>)";
  UserAccount read;
  // The photo_url data holds a NUL, so it does not become a picture url, while the mobile data
  // reads as the text "138".
  EXPECT_FALSE(read.user_icon());
  EXPECT_EQ(read.mobile(), "138");
  EXPECT_EQ(read.session_id(), "tok");
  // Saving and reading again must reproduce the same fields, with the picture still absent.
  read.saveAccount();
  UserAccount again;
  EXPECT_EQ(again.user_icon(), read.user_icon());
  EXPECT_EQ(again.mobile(), "138");
  EXPECT_EQ(again.session_id(), "tok");
}

TEST_F(AccountTest, FileHoldsModelOnlyWhenSetAndNeverTheLocalFields) {
  UserAccount account;
  account.setModel(true);
  // Only the model, the token and the empty intro are meant to reach the file. Region, city name
  // and colours stay in memory.
  account.setSession_id("tok");
  account.setRegion_id("r-42");
  account.setLocation_CityName("杭州");
  account.setBgColor(base::Value("#010203"));
  account.setFontColor(base::Value("#040506"));
  account.setIntro("");
  account.saveAccount();

  std::vector<PlistEntry> file = readWithLibplist(UserAccount::savePath());
  EXPECT_EQ(keysOf(file), (std::vector<std::string>{"model", "intro", "session_id"}));
  EXPECT_EQ(file[0].text, "true");
  // An empty intro is still written as an empty string, which is how it reads back as "" instead
  // of absent.
  EXPECT_EQ(file[1].text, "") << "an empty text is written; an absent one is not";
  std::string bytes = readFile(UserAccount::savePath());
  for (const char* local : {"r-42", "杭州", "#010203", "#040506", "region_id", "bgColor"}) {
    EXPECT_EQ(bytes.find(local), std::string::npos) << local;
  }
  UserAccount withModel;
  EXPECT_TRUE(withModel.model());
  EXPECT_EQ(withModel.intro(), "");
  EXPECT_FALSE(withModel.region_id());

  // With the model flag false, the model key is left out of the file altogether.
  account.setModel(false);
  account.saveAccount();
  EXPECT_EQ(keysOf(readWithLibplist(UserAccount::savePath())), (std::vector<std::string>{"intro", "session_id"}));
  UserAccount withoutModel;
  EXPECT_FALSE(withoutModel.model());
}

TEST_F(AccountTest, LogoutClearsCredentialsFieldsAndFileButKeepsTheLocalState) {
  base::UserDefaults::standard().setString("useremail", "demo");
  base::UserDefaults::standard().setString("password", "s3cret-pw");
  base::UserDefaults::standard().setString("other", "stays");
  base::UserDefaults::standard().synchronize();

  UserAccount account;
  // Fills the account straight from the login answer, with no service involved.
  account.restoreAccount(json(kLoginAnswer));
  account.setModel(true);
  account.setRegion_id("r-42");
  account.saveAccount();
  ASSERT_TRUE(std::filesystem::exists(UserAccount::savePath()));

  // Logout clears every field taken from the login, deletes the file and removes the credential
  // defaults, but keeps the model flag, the region and the colours.
  account.logout();
  EXPECT_FALSE(account.isLogin());
  for (const UserAccount::Text* field : {&account.session_id(), &account.true_name(), &account.user_id(),
                                         &account.user_name(), &account.mobile(), &account.gender(), &account.intro(),
                                         &account.email(), &account.user_icon()}) {
    EXPECT_FALSE(*field);
  }
  EXPECT_TRUE(account.model()) << "logout keeps the reading mode";
  EXPECT_EQ(account.region_id(), "r-42");
  EXPECT_TRUE(account.bgColor());
  EXPECT_FALSE(std::filesystem::exists(UserAccount::savePath()));

  // Reloading defaults from disk shows that the removals were synchronised, not only made in
  // memory.
  base::UserDefaults::resetStandardForTesting();  // read back what was synchronised to disk
  EXPECT_FALSE(base::UserDefaults::standard().stringForKey("useremail"));
  EXPECT_FALSE(base::UserDefaults::standard().stringForKey("password"));
  EXPECT_EQ(base::UserDefaults::standard().stringForKey("other"), "stays");

  // A second logout with no file left must still succeed.
  account.logout();  // no file left: still fine
  UserAccount fresh;
  EXPECT_FALSE(fresh.isLogin());
  EXPECT_FALSE(fresh.model());
}

TEST_F(AccountTest, AnswersOnlyTouchThePresentNonNullKeys) {
  UserAccount account;
  account.setUser_icon("old.png");
  account.setSession_id("old-token");
  account.setRegion_id("r");
  // Keys that are missing or null leave the current values alone, a numeric mobile becomes its
  // decimal text, and an empty gender is kept as an empty string.
  account.restoreAccount(json(R"({"status":1,"sign":null,"username":null,"mobile":13800138000,"gender":""})"));
  EXPECT_EQ(account.user_icon(), "old.png") << "no \"img\": picture kept";
  EXPECT_EQ(account.session_id(), "old-token") << "null is absent, never the text of null";
  EXPECT_FALSE(account.user_name());
  EXPECT_EQ(account.mobile(), "13800138000");
  EXPECT_EQ(account.gender(), "");
  EXPECT_EQ(account.region_id(), "r");

  account.restoreAccount(json(R"({"sign":"abc"})"));
  EXPECT_EQ(account.session_id(), "abc");
  account.saveAccount();  // nothing unwritable ended up in the record
  // The four saved entries are the picture url, the mobile, the gender and the token. The region
  // is not written, and nothing null made it into the record.
  EXPECT_EQ(readWithLibplist(UserAccount::savePath()).size(), 4u);
}

TEST_F(AccountTest, IsLoginNeedsANonEmptyToken) {
  UserAccount account;
  EXPECT_FALSE(account.isLogin());
  // An empty token counts as logged out, just like a missing one.
  account.setSession_id("");
  EXPECT_FALSE(account.isLogin());
  account.setSession_id("x");
  EXPECT_TRUE(account.isLogin());
}

TEST_F(AccountTest, UpdateAccountSavesAndUnreadableFilesAreIgnored) {
  UserAccount account;
  // updateAccount saves at once, so a newly built account reads t1 back from the file.
  account.updateAccount(json(R"({"sign":"t1","user_id":"3"})"));
  EXPECT_EQ(UserAccount().session_id(), "t1");

  // Text that is not a property list is ignored on reading, and the account starts logged out with
  // no fields.
  std::ofstream(UserAccount::savePath(), std::ios::trunc) << "not a property list";
  UserAccount unreadable;
  EXPECT_FALSE(unreadable.isLogin());
  EXPECT_FALSE(unreadable.user_id());
}
