/*
 * Runs the whole share flow on a real window: the action sheet, the one-time authorisation screen,
 * delivery into the outbox folder and the status bar tip. Each test gets a fresh temporary home,
 * so the outbox and the authorised-targets file start absent. SetUp registers an app key and
 * connects WeChat. share opens the sheet and records every result callback in result_. tapText
 * presses a visible label and drains the run loop. The last test calls ShareOutbox::deliver
 * directly to check how files are numbered.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempHome.h"
#include "UiFixture.h"
#include "base/Json.h"
#include "base/Paths.h"
#include "kit/AuthorisedTargets.h"
#include "kit/ShareAuthorisation.h"
#include "kit/ShareKit.h"
#include "kit/ShareOutbox.h"
#include "kit/ShareSheet.h"
#include "kit/StatusBarTip.h"
#include "ui/Device.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/ViewDump.h"

namespace kit {
namespace {

namespace fs = std::filesystem;
using O = ui::InterfaceOrientation;

// Holds the fields of the most recent result callback; calls counts every callback so far.
struct Result {
  int calls = 0;
  ShareType type{0};
  ShareState state = ShareState::Begin;
  ShareError error;
  std::string file;
  bool end = false;
};

// Records the calls of the share screens' delegate, and whether the screen was on the window then.
class SpyDelegate : public ShareViewDelegate {
public:
  void willDisplay(ui::ViewController& screen, ShareType type) override {
    // True only when the screen's navigation controller has a loaded view that is already attached
    // to a window.
    bool onWindow = screen.navigationController() && screen.navigationController()->viewIfLoaded() &&
                    screen.navigationController()->viewIfLoaded()->window();
    calls.push_back(fmt::format("display {} {}", int(type), onWindow ? "shown" : "not yet shown"));
  }
  void willRotate(ui::ViewController&, O to, ShareType type) override {
    calls.push_back(fmt::format("rotate {} {}", int(type), int(to)));
  }
  std::vector<std::string> calls;
};

// Reads in binary so copied picture bytes and JSON text compare exactly.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ShareFlowTest : public testing::UiFixture {
protected:
  void SetUp() override {
    UiFixture::SetUp();
    // Clears ShareKit's static state from earlier tests before registering again.
    ShareKit::resetForTesting();
    ShareKit::registerApp("4f1c2a9e7b3d ");
    // Connects WeChat, which gives both WeChat targets a connector; the failure test resets this
    // to provoke kShareErrorNotConnected.
    ShareKit::connectWeChatWithAppId("wx5e3a9c1f7b2d4e60", WeChatConnector::connectorClass());
    show(std::make_shared<ui::ViewController>());
  }
  void TearDown() override {
    // Restores portrait even when an assertion stops the rotation test early, so the next test
    // does not start turned.
    ui::Device::current().setOrientation(O::Portrait);
    UiFixture::TearDown();
    ShareKit::resetForTesting();
  }

  // These fixed fields are what the outbox test expects verbatim in every JSON file: the url, the
  // description, mediaType 2 and an empty defaultContent.
  ShareContent sample(ShareAttachmentPtr image = nullptr) {
    return ShareKit::content("内容", "", std::move(image), "标题", "http://x/a?newsid=1&model=0&region_id=", "非常好",
                             kShareMediaTypeNews);
  }
  // Defaults to both WeChat targets. Waiting kSlideSeconds lets the sheet finish sliding up before
  // anything is tapped.
  void share(const ShareContent& content, ShareList list = {ShareType::WeChatSession, ShareType::WeChatTimeline}) {
    auto r = &result_;
    ShareKit::showShareActionSheet(nullptr, list, content, true,
                                   ShareKit::authOptions(true, true, 1, {}, delegate_),
                                   [r](ShareType t, ShareState s, const ShareStatusInfo& i, const ShareError& e, bool end) {
                                     ++r->calls;
                                     *r = {r->calls, t, s, e, i.deliveredFile, end};
                                   });
    runFor(ShareSheet::kSlideSeconds);
  }
  // Returns false when no view shows the text. After the tap it waits out a slide and drains the
  // run loop, so delivery and callbacks posted by the tap have run before the test asserts.
  bool tapText(const std::string& text) {
    ui::View* v = ui::findViewShowingText(*window_, text);
    if (!v) return false;
    tap(v->presentationFrameInWindow().center());
    runFor(ShareSheet::kSlideSeconds);
    base::RunLoop::main().runUntilIdle();
    return true;
  }
  std::shared_ptr<ShareSheet> sheet() const {
    // Only the window's direct subviews are searched.
    for (const auto& v : window_->subviews())
      if (auto s = std::dynamic_pointer_cast<ShareSheet>(v)) return s;
    return nullptr;
  }
  std::shared_ptr<ShareAuthorisation> authorisation() const {
    if (window_->overlayControllers().empty()) return nullptr;
    // The authorisation screen is looked for as the top controller of a navigation controller in
    // the last overlay.
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(window_->overlayControllers().back());
    return nav ? std::dynamic_pointer_cast<ShareAuthorisation>(nav->topViewController()) : nullptr;
  }
  std::vector<std::string> outboxFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code overloads make a missing folder give an empty list instead of throwing; the
    // names are sorted so order is predictable.
    for (fs::directory_iterator it(ShareOutbox::folder(), ec), end; !ec && it != end; it.increment(ec))
      names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string tip() const {
    auto t = StatusBarTip::current();
    return t ? t->text() : "";
  }

  // Members are built before SetUp runs, so every outbox and authorisation path in the test falls
  // under this fresh home.
  testing::TempHome home_;
  std::shared_ptr<SpyDelegate> delegate_ = std::make_shared<SpyDelegate>();
  Result result_;
};

TEST_F(ShareFlowTest, TheSheetListsTheTargetsInOrderAndCancelWritesNothing) {
  share(sample());
  auto s = sheet();
  ASSERT_TRUE(s);
  std::vector<std::string> titles;
  for (const auto& b : s->targetButtons()) titles.push_back(b->currentTitle());
  EXPECT_EQ(titles, (std::vector<std::string>{"微信好友", "微信朋友圈"}));
  ASSERT_TRUE(ui::findViewShowingText(*window_, "分享到"));
  gfx::Rect panel = s->panel()->presentationFrameInWindow();
  // Once the slide has finished, the panel's bottom edge meets the window's bottom edge.
  EXPECT_FLOAT_EQ(panel.maxY(), window_->bounds().height());   // slid up to the bottom edge
  float friendY = ui::findViewShowingText(*window_, "微信好友")->presentationFrameInWindow().y();
  float momentsY = ui::findViewShowingText(*window_, "微信朋友圈")->presentationFrameInWindow().y();
  float cancelY = ui::findViewShowingText(*window_, "取消")->presentationFrameInWindow().y();
  EXPECT_LT(friendY, momentsY);
  EXPECT_LT(momentsY, cancelY);

  ASSERT_TRUE(tapText("取消"));
  EXPECT_EQ(result_.calls, 1);
  EXPECT_EQ(result_.state, ShareState::Cancel);
  EXPECT_TRUE(result_.end);
  EXPECT_FALSE(sheet());
  // Cancelling creates neither the outbox folder nor the authorised-targets file.
  EXPECT_FALSE(fs::exists(ShareOutbox::folder()));
  EXPECT_FALSE(fs::exists(AuthorisedTargets::path()));
  EXPECT_EQ(tip(), "");

  share(sample(), {});   // an empty list still offers "取消"; a tap outside the panel cancels too
  ASSERT_TRUE(sheet());
  EXPECT_TRUE(sheet()->targetButtons().empty());
  // The point (160, 100) is near the top of the window, away from the panel at the bottom.
  tap({160, 100});
  runFor(ShareSheet::kSlideSeconds);
  EXPECT_EQ(result_.calls, 2);
  EXPECT_EQ(result_.state, ShareState::Cancel);
  EXPECT_TRUE(outboxFiles().empty());
}

TEST_F(ShareFlowTest, TheFirstShareToATargetAsksForAuthorisationOnce) {
  share(sample());
  ASSERT_TRUE(tapText("微信好友"));
  auto auth = authorisation();
  ASSERT_TRUE(auth);
  // The delegate hears of the authorisation screen before its navigation controller's view is on a
  // window. 22 is the ShareType number later written as "target" for this choice.
  EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"display 22 not yet shown"}));
  ui::NavigationBar& bar = auth->navigationController()->navigationBar();
  EXPECT_EQ(bar.window(), window_.get());
  EXPECT_EQ(auth->title(), "授权");
  EXPECT_EQ(auth->navigationItem().leftBarButtonItem()->title(), "取消");
  EXPECT_EQ(auth->navigationItem().rightBarButtonItem()->title(), "授权");
  // The callback is held back while authorisation is pending.
  EXPECT_EQ(result_.calls, 0);

  ui::Device::current().setOrientation(O::LandscapeRight);   // the screen turns with the device
  ui::Device::current().setOrientation(O::PortraitUpsideDown);
  // Each device rotation produces one willRotate call, carrying the new orientation as a number.
  EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"display 22 not yet shown", "rotate 22 3", "rotate 22 2"}));
  ui::Device::current().setOrientation(O::Portrait);

  ASSERT_TRUE(tapText("授权"));
  EXPECT_FALSE(authorisation());
  // Authorising one target records only that target.
  EXPECT_TRUE(AuthorisedTargets::isAuthorised(ShareType::WeChatSession));
  EXPECT_FALSE(AuthorisedTargets::isAuthorised(ShareType::WeChatTimeline));
  EXPECT_EQ(result_.state, ShareState::Success);
  EXPECT_TRUE(result_.end);
  // The first delivery into an empty outbox is numbered 000001.
  EXPECT_EQ(result_.file, ShareOutbox::folder() + "/000001.json");
  EXPECT_EQ(tip(), "微信好友 分享成功");
  // The tip clears itself after kShowSeconds.
  runFor(StatusBarTip::kShowSeconds);
  EXPECT_EQ(tip(), "");

  // Authorised: the next share to it goes straight out; the other target still asks, and
  // "取消" there ends the share with nothing written.
  delegate_->calls.clear();
  share(sample());
  ASSERT_TRUE(tapText("微信好友"));
  // An already authorised target skips the authorisation screen, so the delegate hears nothing.
  EXPECT_TRUE(delegate_->calls.empty());
  EXPECT_EQ(result_.file, ShareOutbox::folder() + "/000002.json");
  share(sample());
  ASSERT_TRUE(tapText("微信朋友圈"));
  ASSERT_TRUE(authorisation());
  ASSERT_TRUE(tapText("取消"));
  EXPECT_FALSE(authorisation());
  EXPECT_EQ(result_.state, ShareState::Cancel);
  // The cancelled share to the second target left no third file.
  EXPECT_EQ(outboxFiles(), (std::vector<std::string>{"000001.json", "000002.json"}));
}

TEST_F(ShareFlowTest, TheOutboxKeepsEveryFieldIntactAndCopiesAnExistingPicture) {
  // Both targets are authorised first so each case goes straight to delivery without a screen.
  AuthorisedTargets::authorise(ShareType::WeChatSession);
  AuthorisedTargets::authorise(ShareType::WeChatTimeline);
  const std::string picture = base::paths::documents() + "/picture.png";
  const std::string pictureBytes("\x89PNG\r\n\x1a\nnot really", 18);
  std::ofstream(picture, std::ios::binary) << pictureBytes;

  struct Case {
    const char* name;
    std::string title, content;
    ShareAttachmentPtr image;
    const char* target;
    bool copy;
  };
  // Only the first case points at a picture that exists, so only it expects a .png copy. The
  // missing-picture case still records its path in the JSON.
  const Case cases[] = {
      {"quotes and backslashes", "他说\"好\" \\ 'x'", "a\"b", ShareKit::imageWithPath(picture), "微信好友", true},
      {"newlines and tabs", "一\n二\r\n三\t四", "\n", nullptr, "微信朋友圈", false},
      {"emoji", "分享 😀👍🏽", "🇨🇳", ShareKit::imageWithPath(base::paths::documents() + "/missing.png"), "微信好友", false},
      {"10,000 characters", std::string(10000, 'x'), std::string(3000, 'y') + "汉", nullptr, "微信好友", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShareContent content = sample(c.image);
    content.title = c.title;
    content.content = c.content;
    share(content);
    ASSERT_TRUE(tapText(c.target));
    ASSERT_EQ(result_.state, ShareState::Success);
    // The file names are zero-padded to six digits from n, which grows by one per case because
    // each case delivers exactly one file.
    std::string stem = fmt::format("{}/{:06}", ShareOutbox::folder(), ++n);
    EXPECT_EQ(result_.file, stem + ".json");
    base::JsonResult json = base::parseJson(readText(stem + ".json"));
    ASSERT_TRUE(json.ok()) << json.error;
    const base::Value& v = json.value;
    bool friendChat = std::string(c.target) == "微信好友";
    EXPECT_EQ(v["target"].asInt(), friendChat ? 22 : 23);
    // Scene 0 and 1 match WeChatConnector::sceneFor for the session and timeline targets.
    EXPECT_EQ(v["scene"].asInt(), friendChat ? 0 : 1);
    EXPECT_EQ(v["mediaType"].asInt(), 2);
    EXPECT_EQ(v["title"].asString(), c.title);
    EXPECT_EQ(v["content"].asString(), c.content);
    EXPECT_EQ(v["defaultContent"].asString(), "");
    EXPECT_EQ(v["url"].asString(), "http://x/a?newsid=1&model=0&region_id=");
    EXPECT_EQ(v["description"].asString(), "非常好");
    if (c.image) {
      EXPECT_EQ(v["image"].asString(), c.image->path);
    } else {
      // With no image, the key holds JSON null rather than an empty string.
      EXPECT_TRUE(v["image"].isNull());
    }
    EXPECT_EQ(fs::exists(stem + ".png"), c.copy);
    if (c.copy) {
      EXPECT_EQ(readText(stem + ".png"), pictureBytes);
    }
  }
}

TEST_F(ShareFlowTest, FailuresReachTheCallbackWithACodeAndTheTip) {
  AuthorisedTargets::authorise(ShareType::WeChatSession);
  // The outbox's place is taken by a file: nothing can be delivered.
  std::ofstream(ShareOutbox::folder()) << "in the way";
  share(sample());
  ASSERT_TRUE(tapText("微信好友"));
  EXPECT_EQ(result_.state, ShareState::Fail);
  EXPECT_EQ(result_.error.errorCode, kShareErrorOutboxUnwritable);
  EXPECT_NE(result_.error.errorDescription.find("ShareOutbox"), std::string::npos) << result_.error.errorDescription;
  EXPECT_TRUE(result_.end);
  EXPECT_EQ(tip(), "微信好友 分享失败");

  // A target whose platform is not connected fails at once.
  fs::remove(ShareOutbox::folder());
  // Resetting drops the WeChat connector, so the target fails before the outbox is touched and the
  // folder stays absent.
  ShareKit::resetForTesting();
  share(sample());
  ASSERT_TRUE(tapText("微信好友"));
  EXPECT_EQ(result_.state, ShareState::Fail);
  EXPECT_EQ(result_.error.errorCode, kShareErrorNotConnected);
  EXPECT_FALSE(fs::exists(ShareOutbox::folder()));
}

TEST_F(ShareFlowTest, NumbersFollowTheHighestFileAlreadyThere) {
  fs::create_directories(ShareOutbox::folder());
  // Only six-digit .json names count towards the next number. 000041 is the highest of those, so
  // 12345.json, 000099.png and notes.txt are ignored even though 12345 and 99 are larger.
  for (const char* name : {"000041.json", "000007.json", "12345.json", "000099.png", "notes.txt"})
    std::ofstream(ShareOutbox::folder() + "/" + name) << "{}";
  // The arguments are the target, the scene and the content; the sheet and authorisation are
  // bypassed.
  ShareOutbox::Delivery first = ShareOutbox::deliver(ShareType::WeChatSession, 0, sample());
  ShareOutbox::Delivery second = ShareOutbox::deliver(ShareType::WeChatTimeline, 1, sample());
  EXPECT_TRUE(first.ok && second.ok);
  EXPECT_EQ(first.file, ShareOutbox::folder() + "/000042.json");
  EXPECT_EQ(second.file, ShareOutbox::folder() + "/000043.json");

  // With 999999 taken there is no next number, and deliver fails rather than wrapping round to
  // 000001.
  std::ofstream(ShareOutbox::folder() + "/999999.json") << "{}";
  ShareOutbox::Delivery full = ShareOutbox::deliver(ShareType::WeChatSession, 0, sample());
  EXPECT_FALSE(full.ok);
  EXPECT_EQ(full.error.errorCode, kShareErrorOutboxUnwritable);
  EXPECT_FALSE(fs::exists(ShareOutbox::folder() + "/000001.json"));
}

}  // namespace
}  // namespace kit
