/*
 * Tests the share flow started by TNCommon::showShareMainViewWithContent. The flow fetches the
 * picture under a HUD and opens a sheet of targets. Unauthorised targets show an authorisation
 * screen first. Each share is then written to ShareOutbox as a numbered JSON file, with a PNG copy
 * when a picture was fetched, followed by a tip and a log line. The fixture collects log lines
 * through a log sink guarded by a mutex, and its helpers search the view tree from dump(). Tests
 * that are not about authorisation call AuthorisedTargets::authorise first so that a tap on the
 * sheet delivers straight to the outbox.
 */
#include "AppHarness.h"

#include <fmt/format.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "BuildConfig.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "common/AGViewDelegate.h"
#include "common/SharePictureFetch.h"
#include "common/TNCommon.h"
#include "gfx/Surface.h"
#include "kit/AuthorisedTargets.h"
#include "kit/ShareOutbox.h"
#include "model/ItemModel/UserAccount.h"
#include "model/requestModel/TNRequestManager.h"
#include "net/HttpClient.h"
#include "ui/Device.h"
#include "ui/Screen.h"

namespace {

namespace fs = std::filesystem;
using localservice::ScriptedAnswer;

// The share text that every delivered record must carry unchanged.
constexpr const char* kContent = "我发现一款TALUNO移动应用，很不错的，你也看看";

// Reads the whole file as bytes; a file that cannot be opened yields an empty string.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A PNG whose header announces 30000 x 30000 pixels (900 megapixels) and carries no pixels.
std::string pictureBomb() {
  // Computes the CRC that PNG requires over a chunk's type and data, one bit at a time.
  auto crc = [](const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
  };
  auto be32 = [](uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  // The chunk data is two 4-byte dimensions plus five one-byte fields, which gives the length of
  // 13 written before it.
  std::string ihdr = "IHDR" + be32(30000) + be32(30000) + std::string{8, 6, 0, 0, 0};
  // Signature, length, IHDR chunk and CRC, with no data or end chunk after them; a decoder that
  // sizes its buffer from the header alone meets 900 megapixels.
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc(ihdr));
}

class Share : public AppHarness {
protected:
  void SetUp() override {
    AppHarness::SetUp();
    // The same mutex guards logLines in logged().
    base::setLogSink([this](std::string_view line) {
      std::lock_guard lock(logMutex);
      logLines.emplace_back(line);
    });
  }
  void TearDown() override {
    // The sink captures this, so it is removed before the fixture goes away.
    base::setLogSink(nullptr);
    // Some tests switch to the Pad idiom, so Phone is restored before the next test.
    ui::Device::current().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
    AppHarness::TearDown();
  }
  void start(host::Options::Screen screen = host::Options::Screen::Tall) {
    prepare(screen);
    launch();
    idle();
  }
  // Drops the path's leading slash: "/pictures/news/1.jpg" becomes rootUrl() followed by
  // "pictures/news/1.jpg".
  std::string picture(const std::string& path) const { return service->rootUrl() + path.substr(1); }
  std::string article(const std::string& id) const { return TNRequestManager::articlePageAddress(id, false); }
  // The article screen's call, then the fetch and the sheet's slide.
  void compose(const std::string& title, const std::string& image, const std::string& url) {
    // The target list {22, 23, 0} ends at the 0. In these tests, 22 is the friend-chat target and
    // 23 is Moments.
    TNCommon::showShareMainViewWithContent(kContent, title, image, url, "非常好", {22, 23, 0});
    idle();
  }
  std::vector<std::string> logged(const std::string& prefix) {
    std::lock_guard lock(logMutex);
    std::vector<std::string> out;
    for (const auto& l : logLines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  static bool hasClass(const base::Value& n, const char* cls) { return n["class"].asString() == cls; }
  const base::Value* sheet(const base::Value& d) const {
    return findNode(d["view"], [](const base::Value& n) { return hasClass(n, "ShareSheet"); });
  }
  // The front-most navigation bar: the authorisation screen's while it shows.
  const base::Value* frontBar(const base::Value& d) const {
    auto bars = findNodes(d["view"], [](const base::Value& n) { return hasClass(n, "NavigationBar"); });
    // The nodes come back to front, so the last bar is the one drawn on top.
    return bars.empty() ? nullptr : bars.back();
  }
  bool authorisationShown() const {
    // Any overlay controller counts as the authorisation screen.
    return !window->overlayControllers().empty();
  }
  base::Value outbox(int n) const {
    // Zero-pads n to six digits, so 1 reads "000001.json" in the outbox folder.
    return base::parseJson(readText(fmt::format("{}/{:06}.json", kit::ShareOutbox::folder(), n))).value;
  }
  std::string sharePicturePath() const { return TNCommon::getImagePath("shareIconImg", "png"); }

  std::mutex logMutex;
  std::vector<std::string> logLines;
};

// The texts of the labels inside `node` (buttons' titles included), back to front.
std::vector<std::string> texts(const base::Value& node) {
  std::vector<std::string> out;
  for (const base::Value* n : findNodes(node, [](const base::Value& v) {
         return v["class"].asString() == "Label" && !v["text"].asString().empty();
       }))
    out.push_back(n->operator[]("text").asString());
  return out;
}

}  // namespace

TEST_F(Share, TheSheetOffersFriendChatThenMomentsAndCancelWritesNothing) {
  start();
  // No target is authorised yet, and every element of the share is a real article and picture.
  compose("新闻标题 1", picture("/pictures/news/1.jpg"), article("1"));
  base::Value d = dump();
  const base::Value* s = sheet(d);
  ASSERT_TRUE(s);
  EXPECT_EQ(texts(*s), (std::vector<std::string>{"分享到", "微信好友", "微信朋友圈", "取消"}));
  EXPECT_FALSE(d["hud"].asBool());
  script("tapText 取消\nidle");
  EXPECT_FALSE(sheet(dump()));
  // Cancelling creates neither the outbox folder nor the authorised-targets file, and logs nothing
  // starting with the share prefix.
  EXPECT_FALSE(fs::exists(kit::ShareOutbox::folder()));
  EXPECT_FALSE(fs::exists(kit::AuthorisedTargets::path()));
  EXPECT_TRUE(logged("分享").empty());

  // A first 0 gives an empty list: the sheet offers "取消" alone.
  TNCommon::showShareMainViewWithContent(kContent, "t", "", article("1"), "非常好", {0, 22, 23});
  // No picture address is given, so the sheet opens as soon as the loop drains.
  idle();
  d = dump();
  ASSERT_TRUE(sheet(d));
  EXPECT_EQ(texts(*sheet(d)), (std::vector<std::string>{"分享到", "取消"}));
}

TEST_F(Share, AuthorisationScreenWearsTheCustomisersBarOnEveryDevice) {
  struct Case {
    const char* name;
    bool tall, pad;
    const char* rotate;   // before the share, while the feed (which never turns) shows
    const char* rotateOnScreen;   // while the authorisation screen shows
    const char* bar;
  };
  // rotate turns the device before the share; rotateOnScreen turns it while the authorisation
  // screen shows.
  const Case cases[] = {
      {"phone", true, false, "portrait", "portrait", "iPhoneNavigationBarBG.png"},
      {"phone 568 turned on the screen", true, false, "portrait", "left", "iPhoneLandscapeNavigationBarBG-568h.png"},
      {"phone 568 turned before", true, false, "right", "right", "iPhoneLandscapeNavigationBarBG-568h.png"},
      {"phone 480 turned", false, false, "portrait", "right", "iPhoneLandscapeNavigationBarBG.png"},
      {"phone turned back upside down", false, false, "left", "upside-down", "iPhoneNavigationBarBG.png"},
      {"tablet", true, true, "portrait", "portrait", "iPadNavigationBarBG.png"},
      {"tablet turned", true, true, "portrait", "left", "iPadLandscapeNavigationBarBG.png"},
  };
  start();
  auto delegate = app->viewDelegate();
  ASSERT_TRUE(delegate);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Screen height and idiom are switched per case on the same running app; TearDown restores
    // Phone afterwards.
    ui::Screen::main().setTall(c.tall);
    ui::Device::current().setUserInterfaceIdiom(c.pad ? ui::UserInterfaceIdiom::Pad : ui::UserInterfaceIdiom::Phone);
    script(fmt::format("rotate {}", c.rotate));
    compose("新闻标题 2", picture("/pictures/news/2.jpg"), article("2"));
    // Friend chat is still unauthorised, because every earlier case cancelled, so the tap opens
    // the authorisation screen.
    script(fmt::format("tapText 微信好友\nidle\nrotate {}", c.rotateOnScreen));
    ASSERT_TRUE(authorisationShown());
    base::Value d = dump();
    const base::Value* bar = frontBar(d);
    ASSERT_TRUE(bar);
    EXPECT_EQ((*bar)["image"].asString(), c.bar);
    auto titles = findNodes(*bar, [](const base::Value& n) {
      return n["class"].asString() == "Label" && n["text"].asString() == "授权";
    });
    // Both the title and the confirm button read 授权; the first one found is the title.
    ASSERT_EQ(titles.size(), 2u);   // the title, then the button's
    const base::Value& title = *titles.front();
    if (c.pad) {
      // On Pad, the title's font description contains " 22" and the title is white; on Phone, the
      // " 22" must be absent.
      EXPECT_NE(title["font"].asString().find(" 22"), std::string::npos) << title["font"].asString();
      EXPECT_EQ(title["textColor"].asString(), "#FFFFFFFF");
    } else {
      EXPECT_EQ(title["font"].asString().find(" 22"), std::string::npos) << title["font"].asString();
    }
    // Cancelled: still unauthorised, nothing delivered.
    script("tapText 取消\nidle\nrotate portrait");
    EXPECT_FALSE(authorisationShown());
    EXPECT_FALSE(fs::exists(kit::ShareOutbox::folder()));
  }
  // The customiser's table on its own.
  using O = ui::InterfaceOrientation;
  EXPECT_EQ(AGViewDelegate::navigationBarImageName(false, true, O::PortraitUpsideDown), "iPhoneNavigationBarBG.png");
  EXPECT_EQ(AGViewDelegate::navigationBarImageName(true, false, O::LandscapeRight), "iPadLandscapeNavigationBarBG.png");
}

TEST_F(Share, SharesFromANewsItemAndAnAdvertisedItemReachTheOutboxWithTheirPictures) {
  start();
  struct Case {
    const char* name;
    std::string title, image, newsId, target;
    bool asks;
  };
  const Case cases[] = {
      {"news item", "新闻标题 3", "/pictures/news/3.jpg", "3", "微信好友", true},
      {"advertised item", "广告 1", "/pictures/ad/1.jpg", "901", "微信朋友圈", true},
      {"news item again, authorised", "新闻标题 4", "/pictures/news/4.jpg", "4", "微信好友", false},
  };
  // Counts outbox records; each successful share adds the next number.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    compose(c.title, picture(c.image), article(c.newsId));
    script(fmt::format("tapText {}\nidle", c.target));
    EXPECT_EQ(authorisationShown(), c.asks);
    // The third case asks nothing because the first case already authorised friend chat.
    if (c.asks) script("tapText 授权\nidle");
    base::Value v = outbox(++n);
    EXPECT_EQ(v["target"].asInt(), c.target == "微信好友" ? 22 : 23);
    // Friend chat is written as target 22 with scene 0; Moments as target 23 with scene 1.
    EXPECT_EQ(v["scene"].asInt(), c.target == "微信好友" ? 0 : 1);
    EXPECT_EQ(v["mediaType"].asInt(), 2);
    EXPECT_EQ(v["title"].asString(), c.title);
    EXPECT_EQ(v["content"].asString(), kContent);
    EXPECT_EQ(v["defaultContent"].asString(), "");
    EXPECT_EQ(v["description"].asString(), "非常好");
    // With no region set, the address gains "&region_id=" with nothing after it.
    EXPECT_EQ(v["url"].asString(), article(c.newsId) + "&region_id=");
    EXPECT_EQ(v["image"].asString(), sharePicturePath());
    std::string copy = readText(fmt::format("{}/{:06}.png", kit::ShareOutbox::folder(), n));
    // The outbox keeps a byte-for-byte copy of the shared picture, and bytes 1 to 3 of that copy
    // read PNG.
    EXPECT_EQ(copy, readText(sharePicturePath()));
    EXPECT_EQ(copy.substr(1, 3), "PNG");
    EXPECT_TRUE(findNode(dump()["view"], [&](const base::Value& node) {
      return node["text"].asString() == c.target + " 分享成功";
    }));
  }
  // One success line per case.
  EXPECT_EQ(logged("分享成功").size(), 3u);
}

TEST_F(Share, TheAddressCarriesTheRegionUnescaped) {
  start();
  kit::AuthorisedTargets::authorise(kit::ShareType::WeChatSession);
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, "&region_id="}, {"", "&region_id="}, {"330100", "&region_id=330100"}, {"a b&c=d", "&region_id=a b&c=d"}};
  int n = 0;
  for (const auto& [region, suffix] : cases) {
    UserAccount::instance()->setRegion_id(region);
    // No picture address, so each share goes straight to the sheet without a fetch.
    compose("t", "", "http://news.example/app//newscontent.php?newsid=7&model=1");
    script("tapText 微信好友\nidle");
    EXPECT_EQ(outbox(++n)["url"].asString(), "http://news.example/app//newscontent.php?newsid=7&model=1" + suffix);
  }
}

TEST_F(Share, APictureThatCannotBeFetchedLeavesTheEarlierOneBehind) {
  start();
  kit::AuthorisedTargets::authorise(kit::ShareType::WeChatSession);
  compose("新闻标题 5", picture("/pictures/news/5.jpg"), article("5"));
  script("tapText 微信好友\nidle");
  EXPECT_EQ(outbox(1)["image"].asString(), sharePicturePath());
  ASSERT_TRUE(fs::exists(sharePicturePath()));

  // A 404 for the next picture makes that fetch fail.
  service->setFixedAnswer("/pictures/news/6.jpg", ScriptedAnswer::json("missing", 404));
  compose("新闻标题 6", picture("/pictures/news/6.jpg"), article("6"));
  script("tapText 微信好友\nidle");
  base::Value second = outbox(2);
  EXPECT_EQ(second["title"].asString(), "新闻标题 6");
  // The failed fetch leaves no image at all, and the earlier picture file is removed instead of
  // being reused.
  EXPECT_TRUE(second["image"].isNull());   // not the picture of article 5
  EXPECT_FALSE(fs::exists(kit::ShareOutbox::folder() + "/000002.png"));
  EXPECT_FALSE(fs::exists(sharePicturePath()));
}

TEST_F(Share, TheScreenKeepsDrawingUnderTheOverlayWhileASlowPictureLoads) {
  start();
  kit::AuthorisedTargets::authorise(kit::ShareType::WeChatSession);
  const std::string path = "/pictures/news/8.jpg";
  ScriptedAnswer slow;
  slow.contentType = "image/jpeg";
  // The real picture bytes are fetched from the service before its answer is replaced with the
  // delayed one.
  slow.body = net::HttpClient().get(picture(path)).body;
  slow.delayMs = 1000;
  service->setFixedAnswer(path, slow);

  auto began = std::chrono::steady_clock::now();
  TNCommon::showShareMainViewWithContent(kContent, "新闻标题 8", picture(path), article("8"), "非常好", {22, 23, 0});
  base::RunLoop::main().runFor(0.5);
  // Half a second of run-loop time must pass in under 800 ms of real time, well short of the 1000
  // ms delay, which shows the call returned without waiting for the picture.
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(800));   // the call did not wait
  base::Value d = dump();
  EXPECT_TRUE(d["hud"].asBool());
  EXPECT_FALSE(sheet(d));
  int drawn = window->renderCount();
  // 640 × 1136 is twice the tall screen's 320 × 568.
  gfx::Surface surface(640, 1136);
  window->markDirty();
  EXPECT_TRUE(window->render(surface));
  // The window renders again while the HUD is up, so drawing continues during the fetch.
  EXPECT_GT(window->renderCount(), drawn);

  idle();   // the picture arrives: the overlay leaves and the sheet opens
  d = dump();
  EXPECT_FALSE(d["hud"].asBool());
  ASSERT_TRUE(sheet(d));
  script("tapText 微信好友\nidle");
  EXPECT_EQ(outbox(1)["image"].asString(), sharePicturePath());
}

TEST_F(Share, BadInputGoesOutWithoutAPictureAndKeepsTheTextsIntact) {
  start();
  kit::AuthorisedTargets::authorise(kit::ShareType::WeChatSession);
  // An HTML body served where a picture is expected.
  ScriptedAnswer html = ScriptedAnswer::json("<html><body>not a picture</body></html>");
  ScriptedAnswer bomb;
  bomb.contentType = "image/png";
  bomb.body = pictureBomb();
  ScriptedAnswer late = ScriptedAnswer::json("late", 200);
  late.delayMs = 300;   // real time; the limit is run-loop time, passed at once below
  service->setFixedAnswer("/html.jpg", html);
  service->setFixedAnswer("/bomb.png", bomb);
  service->setFixedAnswer("/slow.jpg", late);
  service->setFixedAnswer("/missing.jpg", ScriptedAnswer::json("no", 404));

  struct Case {
    const char* name;
    std::string image, title, content;
    double wait;
  };
  const Case cases[] = {
      {"empty address", "", "引号 \"双\" '单' \\ 反斜杠", kContent, 0},
      {"not an address", "not a url at all", "换行\n第二行\r\n第三行\t制表", "多行\n内容", 0},
      {"a file of the device", "file://" + fs::absolute(config::kResourceDir).string() + "/images/iPhoneNavigationBarBG.png",
       "t", "c", 0},
      {"404", picture("/missing.jpg"), "表情 😀👍🏽🇨🇳", "😀", 0},
      {"HTML page", picture("/html.jpg"), std::string(10000, 'x'), std::string(10000, 'y'), 0},
      {"picture bomb", picture("/bomb.png"), std::string(2500, 'z') + "汉字", "c", 0},
      {"slower than the limit", picture("/slow.jpg"), "慢", "c", SharePictureFetch::kLimitSeconds},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TNCommon::showShareMainViewWithContent(c.content, c.title, c.image, article("9"), "非常好", {22, 23, 0});
    // Only the slow case waits. Just before the limit the sheet is still absent; at the limit the
    // fetch is abandoned and the sheet opens.
    if (c.wait > 0) {
      base::RunLoop::main().runFor(c.wait - 0.1);
      EXPECT_FALSE(sheet(dump()));   // still fetching just before the limit
      base::RunLoop::main().runFor(0.1);
      EXPECT_TRUE(sheet(dump()));   // given up at the limit, without the download having ended
    }
    idle();
    script("tapText 微信好友\nidle");
    base::Value v = outbox(++n);
    EXPECT_EQ(v["title"].asString(), c.title);
    EXPECT_EQ(v["content"].asString(), c.content);
    // Every bad input is delivered without an image and without a PNG copy, while its title and
    // content survive unchanged.
    EXPECT_TRUE(v["image"].isNull());
    EXPECT_FALSE(fs::exists(fmt::format("{}/{:06}.png", kit::ShareOutbox::folder(), n)));
  }
  // Each case still ends in a success line.
  EXPECT_EQ(logged("分享成功").size(), std::size(cases));
}

TEST_F(Share, AnUnwritableOutboxFailsWithItsCodeLoggedAndTipped) {
  start();
  kit::AuthorisedTargets::authorise(kit::ShareType::WeChatSession);
  // The documents folder is created so that the file below can take the outbox folder's path.
  fs::create_directories(base::paths::documents());
  std::ofstream(kit::ShareOutbox::folder()) << "a file where the folder belongs";
  compose("t", "", article("1"));
  script("tapText 微信好友\nidle");
  auto failures = logged("分享失败,错误码:");
  ASSERT_EQ(failures.size(), 1u);
  // The failure line must start with the outbox-unwritable code and its description.
  EXPECT_EQ(failures[0].rfind(fmt::format("分享失败,错误码:{},错误描述:发件箱无法写入", kit::kShareErrorOutboxUnwritable), 0), 0u)
      << failures[0];
  EXPECT_TRUE(logged("分享成功").empty());
  const base::Value state = dump();
  auto tip = findNode(state["view"], [](const base::Value& n) { return n["text"].asString() == "微信好友 分享失败"; });
  ASSERT_TRUE(tip);
  // A y of 0 puts the tip over the status bar.
  EXPECT_EQ((*tip)["frame"][1].asInt(), 0);   // over the status bar
  // After two seconds the tip has left the view tree.
  script("wait 2");
  EXPECT_FALSE(findNode(dump()["view"], [](const base::Value& n) { return n["text"].asString() == "微信好友 分享失败"; }));
}
