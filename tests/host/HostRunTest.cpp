/*
 * Runs the host end to end in headless mode against a script written into a fresh temporary
 * directory, then reads back the JSON dumps and PNG snapshot the script asked for. Each test goes
 * through runScript, which points the home and script options into that directory and hands run a
 * factory that always makes a gallery delegate. TearDown resets the shared application and deletes
 * the directory, so one run leaves nothing behind for the next. findNode walks a dumped view tree
 * to find views by class.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "base/Json.h"
#include "base/RunLoop.h"
#include "gfx/Image.h"
#include "host/Host.h"
#include "host/gallery/GalleryDelegate.h"
#include "ui/Application.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, because nothing is read from the unopened
// stream.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first node of the view tree (depth first) of class `cls`.
const base::Value* findNode(const base::Value& node, const std::string& cls) {
  // The node is checked before its subviews, so the first match in depth-first order wins; nullptr
  // means no node of that class exists anywhere in the tree.
  if (node["class"].asString() == cls) return &node;
  for (const auto& sub : node["subviews"].asArray())
    if (const auto* found = findNode(sub, cls)) return found;
  return nullptr;
}

class HostRun : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable array. It
    // returns a pointer into that array, which is copied into the path before the array goes out
    // of scope.
    char pattern[] = "/tmp/taluno-host-XXXXXX";
    dir = ::mkdtemp(pattern);
  }
  void TearDown() override {
    // Clears the process-wide application singleton that run leaves set up, before the next test
    // starts its own run.
    ui::Application::shared().resetForTesting();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  int runScript(const std::string& script) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // run reads it.
    std::ofstream(dir / "s.txt") << script;
    std::string home = (dir / "home").string(), path = (dir / "s.txt").string();
    // There are six entries, matching the count passed to run.
    const char* argv[] = {"taluno", "--headless", "--home", home.c_str(), "--script", path.c_str()};
    return run(6, argv, [](const Options&) { return std::make_shared<gallery::GalleryDelegate>(); });
  }
  base::Value readDump(const std::string& name) {
    auto r = base::parseJson(readFile(dir / name));
    // A parse failure is recorded but not fatal, so the test goes on with whatever value came
    // back.
    EXPECT_TRUE(r.ok()) << r.error;
    return r.value;
  }
  fs::path dir;
};

TEST_F(HostRun, ScriptTapsDragsTypesWaitsSnapshotsAndDumps) {
  // Every output path is formatted into the script through {0}; the dump after quit exists only to
  // show that quit stops the script.
  int status = runScript(fmt::format(
      "# the gallery, driven end to end\n"
      "idle\n"
      "tapText Toast\n"
      "drag 300 315 40 315 0.3 hold   # the pager, one page left\n"
      "drag 160 540 160 420 0.3 hold  # the table\n"
      "idle\n"
      "tap 160 240            # the text field (view y 161 + 64)\n"
      "type \"hello world\"\n"
      "key backspace\n"
      "tapText HUD            # covers the window for 1.5 s\n"
      "dump {0}/a.json\n"
      "snapshot {0}/a.png\n"
      "key return\n"
      "wait 2.5\n"
      "tapText \"Left drawer\"\n"
      "idle\n"
      "dump {0}/b.json\n"
      "tap 300 300            # the ledge closes the drawer\n"
      "idle\n"
      "show GalleryListScreen\n"
      "idle\n"
      "dump {0}/c.json\n"
      "quit\n"
      "dump {0}/never.json\n",
      dir.string()));
  ASSERT_EQ(status, 0);
  EXPECT_FALSE(fs::exists(dir / "never.json"));

  base::Value a = readDump("a.json");
  for (const char* key : {"time", "screen", "drawer", "alerts", "toasts", "hud", "keyboard", "firstResponder", "view"})
    EXPECT_TRUE(a.find(key)) << "dump lacks " << key;
  EXPECT_EQ(a["screen"]["width"].asDouble(), 320);
  EXPECT_EQ(a["screen"]["height"].asDouble(), 568);
  EXPECT_EQ(a["screen"]["scale"].asDouble(), 2);
  EXPECT_EQ(a["drawer"]["open"].asString(), "none");
  EXPECT_EQ(a["drawer"]["centre"][0].asString(), "GalleryScreen");
  EXPECT_EQ(a["drawer"]["left"][0].asString(), "GalleryMenuScreen");
  EXPECT_EQ(a["drawer"]["right"][0].asString(), "GalleryInfoScreen");
  EXPECT_EQ(a["toasts"][0].asString(), "Hello from the toast kit");
  EXPECT_TRUE(a["hud"].asBool());
  EXPECT_TRUE(a["keyboard"]["shown"].asBool());
  // A keyboard pinned to the bottom edge: 568 - 216 = 352 is the y of its frame.
  EXPECT_EQ(a["keyboard"]["frame"][1].asDouble(), 568 - 216);
  EXPECT_EQ(a["firstResponder"].asString(), "field");
  EXPECT_GT(a["time"].asDouble(), 0.5);
  const base::Value* field = findNode(a["view"], "TextField");
  ASSERT_TRUE(field);
  EXPECT_EQ((*field)["text"].asString(), "hello worl");   // typed, then one backspace
  const base::Value* pager = findNode(a["view"], "ScrollView");
  ASSERT_TRUE(pager);
  // The leftward drag from x 300 to x 40 turns the pager one page.
  EXPECT_EQ((*pager)["contentOffset"][0].asDouble(), 300) << "the pager is not on page 2";
  const base::Value* table = findNode(a["view"], "TableView");
  ASSERT_TRUE(table);
  EXPECT_GT((*table)["contentOffset"][1].asDouble(), 90);   // held: no deceleration beyond the finger
  EXPECT_LT((*table)["contentOffset"][1].asDouble(), 121);
  EXPECT_EQ(a["view"]["class"].asString(), "Window");

  // Snapshots are in pixels: 320 by 568 points at scale 2 gives 640 by 1136.
  auto png = gfx::Image::decodeFile((dir / "a.png").string());
  ASSERT_TRUE(png);
  EXPECT_EQ(png->pixelWidth(), 640);
  EXPECT_EQ(png->pixelHeight(), 1136);

  // By now the script has pressed return, waited 2.5 s past the HUD and toast, and opened the left
  // drawer.
  base::Value b = readDump("b.json");
  EXPECT_EQ(b["drawer"]["open"].asString(), "left");
  EXPECT_TRUE(b["toasts"].asArray().empty());   // 2 s and the fade are over
  EXPECT_FALSE(b["hud"].asBool());
  EXPECT_FALSE(b["keyboard"]["shown"].asBool());
  EXPECT_TRUE(b["firstResponder"].isNull());

  // The ledge tap has closed the drawer, and show has pushed the list screen onto the centre stack
  // above the gallery screen.
  base::Value c = readDump("c.json");
  EXPECT_EQ(c["drawer"]["open"].asString(), "none");
  ASSERT_EQ(c["drawer"]["centre"].size(), 2u);
  EXPECT_EQ(c["drawer"]["centre"][1].asString(), "GalleryListScreen");
}

TEST_F(HostRun, AFailingCommandStopsTheScriptWithStatusOne) {
  // tapText that matches nothing fails the script, so the dump on the next line never runs and
  // writes no file.
  EXPECT_EQ(runScript("tapText Nowhere to be seen\ndump " + (dir / "x.json").string() + "\n"), 1);
  EXPECT_FALSE(fs::exists(dir / "x.json"));
  EXPECT_EQ(runScript("show NoSuchScreen\n"), 1);
  EXPECT_EQ(runScript("fly 1 2\n"), 1);
}

}  // namespace
}  // namespace host
