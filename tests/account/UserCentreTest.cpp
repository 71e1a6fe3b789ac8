// The user centre in the left drawer: header and rows signed out and in, the reading-mode
// switch, clearing the cache (and a folder that cannot be emptied), the about page, the call
// row, and signing out both ways.

#include <sys/fsuid.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "AccountFixture.h"
#include "BuildConfig.h"
#include "controller/TNAboutViewController.h"
#include "core/OnlineImageView/ImageCacheQueue.h"
#include "core/OnlineImageView/OnlineImageView.h"
#include "host/StateDump.h"
#include "model/ItemModel/UserAccount.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Switch.h"
#include "ui/TableViewCell.h"

namespace {

namespace fs = std::filesystem;
using localservice::FormFields;
using localservice::ScriptedAnswer;

// UserCentre adds helpers that reach the user centre in two ways: by calling its table methods
// directly, and by tapping at coordinates read from the host's state dump.
class UserCentre : public AccountFixture {
protected:
  // The delegate is called directly in section 0, with no touch involved, so any drawer animation
  // or alert it starts still needs wait() or idle() before its effects can be checked.
  void select(int row) {
    auto vc = userCentre();
    vc->didSelectRowAtIndexPath(*vc->myTableview, ui::IndexPath{0, row});
  }
  // The count comes from the controller's data source rather than from the table, so it reflects
  // the controller's current answer and not what the table last loaded.
  int rows() { return userCentre()->numberOfRowsInSection(*userCentre()->myTableview, 0); }
  // The row pictures on screen, top to bottom.
  std::vector<std::string> rowPictures() const {
    // The node pointers collected below point into `state`, so this dump must stay alive until the
    // image names are copied out.
    const base::Value state = dump();
    // Requiring both the owner and the tag keeps out pictures from other controllers that might
    // use the same tag.
    auto nodes = findNodes(state["view"], [](const base::Value& n) {
      return n["owner"].asString() == "TNUserViewController" && n["tag"].asInt() == TNUserViewController::kRowPictureTag;
    });
    // Frames are [x, y, width, height], so index 1 is y. Sorting by y puts the pictures top to
    // bottom, whatever order the tree walk found them in.
    std::sort(nodes.begin(), nodes.end(),
              [](const base::Value* a, const base::Value* b) { return (*a)["frame"][1].asDouble() < (*b)["frame"][1].asDouble(); });
    std::vector<std::string> names;
    for (const base::Value* n : nodes) names.push_back((*n)["image"].asString());
    return names;
  }
  // Taps the centre of a dump's node, as a finger would.
  void tapCentreOf(const base::Value& node) {
    const base::Value& f = node["frame"];
    // The tap goes to x + width/2, y + height/2. For example, a frame of [10, 11, 90, 22] gives
    // "tap 55 22", which then runs through the host script like a real touch.
    script(fmt::format("tap {} {}", f[0].asDouble() + f[2].asDouble() / 2, f[1].asDouble() + f[3].asDouble() / 2));
  }
  // Taps the first node showing `image`.
  void tapImage(const std::string& image) {
    const base::Value state = dump();
    // findNode returns the first match in depth-first order, so when several nodes show the same
    // image, only the earliest one in the tree is tapped.
    const base::Value* node = findNode(state["view"], [&](const base::Value& n) { return n["image"].asString() == image; });
    // Inside a void helper, a failing ASSERT only returns from the helper. The test is marked
    // failed but keeps running.
    ASSERT_TRUE(node) << image;
    tapCentreOf(*node);
  }
  // The last entry of visibleAlerts is treated as the front alert. The result is null when no
  // alert is showing, so callers check it before use.
  static std::shared_ptr<ui::AlertView> frontAlert() {
    auto alerts = ui::AlertView::visibleAlerts();
    return alerts.empty() ? nullptr : alerts.back();
  }
};

// Signed out, the centre has four rows and a header holding only a button. After the demo sign-in,
// the same controller shows five rows and a coloured header with the nickname and the account's
// online picture.
TEST_F(UserCentre, HeaderAndRowsFollowTheAccount) {
  start();
  openLeftDrawer();
  auto vc = userCentre();
  EXPECT_EQ(vc->loginStyle(), 1);
  EXPECT_EQ(rows(), 4);
  EXPECT_EQ(rowPictures(), (std::vector<std::string>{"profitInfo.png", "modelStyle.png", "clear_Cache.png", "about.png"}));
  // Checking the size here makes the index 0 access below valid.
  ASSERT_EQ(vc->header->subviews().size(), 1u);
  auto button = std::dynamic_pointer_cast<ui::Button>(vc->header->subviews()[0]);
  ASSERT_TRUE(button);
  EXPECT_EQ(button->tag(), TNUserViewController::kHeaderButtonTag);
  EXPECT_EQ(button->frame(), gfx::Rect(60, 10, 72, 105));
  EXPECT_EQ(button->backgroundImageForState(ui::ControlState::Normal), gfx::Image::named("headerBtn.png"));
  EXPECT_FALSE(vc->header->backgroundColor());

  // The same `vc` is checked after signing in, so the controller must update in place rather than
  // being replaced.
  signInAsDemo();
  EXPECT_EQ(vc->loginStyle(), 0);
  EXPECT_EQ(rows(), 5);
  EXPECT_EQ(rowPictures(), (std::vector<std::string>{"profitInfo.png", "modelStyle.png", "clear_Cache.png", "about.png",
                                                     "loginOut.png"}));
  EXPECT_EQ(vc->header->backgroundColor(), gfx::Color::fromHex(0x1B1C29));
  ASSERT_TRUE(vc->nickName);
  EXPECT_EQ(vc->nickName->text(), "demo");
  EXPECT_EQ(vc->nickName->frame(), gfx::Rect(36, 75, 120, 40));
  auto picture = std::dynamic_pointer_cast<ui::ImageView>(vc->header->subviews()[0]);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->frame(), gfx::Rect(69, 19, 56, 56));
  EXPECT_EQ(onlineImageUrl(picture), UserAccount::instance()->user_icon().value_or("?"));

  // Each row: its picture's frame, the switch on the reading-mode row, the separator last.
  const gfx::Rect frames[] = {{10, 11, 90, 22}, {10, 10.5f, 90, 25}, {10, 12, 90, 20}, {10, 11, 60, 23}, {10, 11, 60, 23}};
  // Each of the five rows has the picture first and the separator last. Row 1 also holds the
  // switch, so it has three subviews where the others have two.
  for (int r = 0; r < 5; ++r) {
    auto cell = vc->cellForRowAtIndexPath(*vc->myTableview, ui::IndexPath{0, r});
    const auto& parts = cell->contentView()->subviews();
    ASSERT_EQ(parts.size(), r == 1 ? 3u : 2u) << "row " << r;
    EXPECT_EQ(parts.front()->frame(), frames[r]) << "row " << r;
    EXPECT_EQ(parts.front()->tag(), TNUserViewController::kRowPictureTag);
    auto separator = std::dynamic_pointer_cast<ui::ImageView>(parts.back());
    ASSERT_TRUE(separator);
    EXPECT_EQ(separator->image(), gfx::Image::named("cellSeperate.png"));
    EXPECT_EQ(separator->frame(), gfx::Rect(0, 42.5f, 200, 1.5f));
  }
  // The section header view carries exactly one label.
  auto header = vc->viewForHeaderInSection(*vc->myTableview, 0);
  ASSERT_EQ(header->subviews().size(), 1u);
  EXPECT_EQ(std::static_pointer_cast<ui::Label>(header->subviews()[0])->text(), "TALUNO");

  // The earnings row opens the right drawer.
  select(0);
  // wait(1) lets the drawer's opening animation finish before the open side is read.
  wait(1);
  EXPECT_EQ(drawer()->openSide(), kit::DrawerController::Side::Right);
}

TEST_F(UserCentre, ReadingModeIsOnAfterLoadingAndFollowsTheSwitch) {
  start();
  openLeftDrawer();
  EXPECT_TRUE(UserAccount::instance()->model());
  // accountFile() reads the saved account, so this checks the stored value and not just the
  // in-memory one.
  EXPECT_TRUE(accountFile()["model"].asBool());

  const base::Value state = dump();
  // The switch is found by its class in the dump and tapped at its centre, so the change goes
  // through the same touch path a user would take.
  const base::Value* node = findNode(state["view"], [](const base::Value& n) { return n["class"].asString() == "Switch"; });
  ASSERT_TRUE(node);
  EXPECT_TRUE((*node)["on"].asBool());
  tapCentreOf(*node);
  EXPECT_FALSE(UserAccount::instance()->model());
  // After the switch is turned off, the saved file is still a dictionary, but its "model" entry
  // reads as null instead of false.
  EXPECT_TRUE(accountFile().isDict());
  EXPECT_TRUE(accountFile()["model"].isNull());

  select(1);   // the row itself does nothing
  idle();
  EXPECT_FALSE(UserAccount::instance()->model());
  EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
  EXPECT_TRUE(toasts().empty());
}

// Runs `action` with the file-system rights of an ordinary user when the tests run as root, so
// that a folder without write permission really cannot be emptied (only this thread changes).
template <class Action>
void withoutFileRights(Action action) {
  // The file-system uid is switched only when running as root. A non-root owner is already blocked
  // by the missing write bit on the folder. The uid is set back to 0 after the action.
  const bool root = ::geteuid() == 0;
  if (root) ::setfsuid(65534);
  action();
  if (root) ::setfsuid(0);
}

TEST_F(UserCentre, ClearingTheCacheSaysWhetherThePictureFolderWasEmptied) {
  start();
  openLeftDrawer();
  // The cache folder may not exist yet, so it is created and given one file, giving the clear
  // action something to remove.
  const fs::path folder = ImageCacheQueue::sharedCache()->diskCachePath();
  fs::create_directories(folder);
  std::ofstream(folder / "picture") << "jpeg";

  // The alert is read straight after select, with no idle, so it must appear within the selection
  // call itself.
  select(2);
  auto alert = frontAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "提示");
  EXPECT_EQ(alert->message(), "清除缓存成功!");
  EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"确定"});
  // fs::is_empty throws if the path is missing, so this check also requires that the folder itself
  // survives and only its contents go.
  EXPECT_TRUE(fs::is_empty(folder));
  alert->tapButton(0);
  idle();

  // A file the application may not delete: the folder keeps it, and the reader is told.
  const fs::path locked = folder / "locked";
  fs::create_directories(locked);
  std::ofstream(locked / "picture") << "jpeg";
  // Every class keeps read and execute but loses write, and a file cannot be unlinked from a
  // folder without write permission on that folder.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  withoutFileRights([&] { select(2); });
  // Full rights are restored right after the select, before any assertion can return early, so the
  // later removal can still delete the folder.
  fs::permissions(locked, fs::perms::owner_all);
  alert = frontAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), "清除缓存失败");
  EXPECT_TRUE(fs::exists(locked / "picture"));
  alert->tapButton(0);
  fs::remove_all(locked);
}

TEST_F(UserCentre, AboutPageIsPushedOnTheCentreOnceTheDrawerHasClosed) {
  start();
  openLeftDrawer();
  // Narrowing the drawer first lets the end of the test see that coming back from the page sets
  // the left size to 120 again.
  drawer()->setLeftSize(60);
  select(3);
  // The push waits until the drawer has closed, so right after select the centre stack still holds
  // only its root.
  EXPECT_EQ(centreStack()->viewControllers().size(), 1u) << "not before the drawer has closed";
  wait(1);
  EXPECT_EQ(drawer()->openSide(), kit::DrawerController::Side::None);
  EXPECT_EQ(host::stackNames(centreStack()),
            base::Value(base::Value::Array{"TNMainViewController", "TNAboutViewController"}));
  auto about = std::dynamic_pointer_cast<TNAboutViewController>(centreStack()->topViewController());
  ASSERT_TRUE(about);
  EXPECT_FALSE(centreStack()->isNavigationBarHidden());
  auto title = std::dynamic_pointer_cast<ui::Label>(about->navigationItem().titleView());
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "关于我们");
  EXPECT_EQ(title->font(), gfx::Font::boldSystemFont(20));
  EXPECT_EQ(title->textColor(), gfx::Color::white());
  const base::Value state = dump();
  // The version label is searched for anywhere in the dump's view tree.
  EXPECT_TRUE(findNode(state["view"], [](const base::Value& n) { return n["text"].asString() == "版本 0.1"; }));

  // The back button is the custom view of the left bar item, cast to a control so it can be
  // tapped.
  auto back = std::dynamic_pointer_cast<ui::Control>(about->navigationItem().leftBarButtonItem()->customView());
  tap(back);
  wait(1);
  EXPECT_EQ(drawer()->leftSize(), 120);
  EXPECT_EQ(centreStack()->viewControllers().size(), 1u);
}

TEST_F(UserCentre, CallRowHandsTelAndTheConfiguredNumberToTheHost) {
  start();
  openLeftDrawer();
  // The dump's "opened" array records every address handed to the host. It starts empty, so
  // exactly one entry can be traced to the tap.
  EXPECT_TRUE(dump()["opened"].asArray().empty());
  tapImage("kefuphone.png");
  const base::Value opened = dump()["opened"];
  ASSERT_EQ(opened.asArray().size(), 1u);
  EXPECT_EQ(opened[0].asString(), std::string("tel:") + config::kServicePhone);
}

TEST_F(UserCentre, SignOutAsksFirstAndThenClearsTheAccountButKeepsTheReadingMode) {
  start();
  signInAsDemo();
  // The token is read before signing out, because the account is cleared afterwards and the logout
  // request must carry it as "sign".
  const std::string token = UserAccount::instance()->session_id().value_or("");
  // Clearing earlier requests means the counts below cover only the sign-out attempts.
  service->clearRequests();

  select(4);
  auto alert = frontAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "确定要退出登录？");
  EXPECT_EQ(alert->message(), "");
  EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
  // Button 0 cancels: no logout request is sent and the session stays.
  alert->tapButton(0);
  idle();
  EXPECT_EQ(service->requestCount("userlogout.php"), 0u);
  EXPECT_TRUE(UserAccount::instance()->isLogin());

  select(4);
  // Button 1 confirms the sign-out.
  frontAlert()->tapButton(1);
  idle();
  EXPECT_EQ(service->lastRequestTo("userlogout.php")->form, (FormFields{{"sign", token}}));
  EXPECT_FALSE(UserAccount::instance()->isLogin());
  // The reading mode outlives the account: model() stays true while the saved account file and the
  // stored email and password are removed.
  EXPECT_TRUE(UserAccount::instance()->model());
  EXPECT_FALSE(fs::exists(UserAccount::savePath()));
  EXPECT_TRUE(defaultsFile()["useremail"].isNull());
  EXPECT_TRUE(defaultsFile()["password"].isNull());
  EXPECT_EQ(toasts(), std::vector<std::string>{"退出登录成功 !"});
  // wait(1) lets the sign-in screen be pushed onto the left stack.
  wait(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<TNUserLoginViewController>(leftStack()->topViewController()));

  // Back from the sign-in screen the centre shows the signed-out header and four rows.
  leftStack()->popViewController(false);
  idle();
  EXPECT_EQ(userCentre()->loginStyle(), 1);
  EXPECT_EQ(rows(), 4);
}

// The service answers with status 0 and an error message. The message is shown verbatim as a
// toast, and both the session and the stored email stay unchanged.
TEST_F(UserCentre, FailedOrStaleSignOutChangesNothing) {
  start();
  signInAsDemo();
  service->clearRequests();
  service->enqueue("userlogout.php", ScriptedAnswer::json(R"({"status": 0, "errorMsg": "会话已过期"})"));
  select(4);
  frontAlert()->tapButton(1);
  idle();
  EXPECT_EQ(toasts(), std::vector<std::string>{"会话已过期"});
  EXPECT_TRUE(UserAccount::instance()->isLogin());
  EXPECT_EQ(defaultsFile()["useremail"].asString(), "demo");
  // Dismissing the toasts here means the next toasts() check sees only the new one.
  letToastsGo();

  // Signed out behind the rows' back: the sign-out row asks nothing and sends nothing.
  UserAccount::instance()->logout();
  EXPECT_EQ(rows(), 5);
  select(4);
  EXPECT_EQ(toasts(), std::vector<std::string>{"请先登录"});
  EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
  EXPECT_EQ(service->requestCount("userlogout.php"), 1u);
}

}  // namespace
