// Pictures of the toolkit gallery in a few states, drawn by the host's own `snapshot` command on
// the manual clock and compared with the pictures in reference/. Run with
// TALUNO_UPDATE_SNAPSHOTS=1 to write the references anew (then look at them before committing).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "ImageDiff.h"
#include "gfx/Image.h"
#include "host/Host.h"
#include "host/Options.h"
#include "host/Script.h"
#include "host/ScriptRunner.h"
#include "host/gallery/GalleryDelegate.h"
#include "ui/Application.h"
#include "ui/Window.h"

namespace snapshots {
namespace {

namespace fs = std::filesystem;

// Both folders come from the build.
const fs::path kReferenceDir = TALUNO_SNAPSHOT_REFERENCE_DIR;
const fs::path kOutputDir = TALUNO_SNAPSHOT_OUTPUT_DIR;
// The window is drawn at twice its point size. A 320 by 568 point window therefore gives the 640
// by 1136 pixels checked below.
constexpr float kScale = 2;

bool updating() {
  const char* v = std::getenv("TALUNO_UPDATE_SNAPSHOTS");
  // Only the exact value "1" turns updating on; "true" or "0" do not.
  return v && std::string(v) == "1";
}

struct GalleryState {
  const char* name;    // the picture's file name without ".png"
  const char* script;  // host script commands that lead to the state
};

// googletest prints a parameter through this, so a failure names the state.
void PrintTo(const GalleryState& s, std::ostream* os) { *os << s.name; }

// Window points: the centre screen's content starts at y 64 under the navigation bar.
const GalleryState kStates[] = {
    {"gallery_first_screen", "idle"},
    {"left_drawer_open", "tapText \"Left drawer\"\nidle"},
    {"alert_shown", "tapText Alert\nidle"},
    {"keyboard_with_text", "tap 160 240\ntype \"Hello 你好, taluno\"\nidle"},
    {"table_scrolled", "drag 160 540 160 380 0.3 hold\nidle"},
    {"pager_page_two_with_toast", "drag 300 315 40 315 0.3 hold\nidle\ntapText Toast\nwait 0.5"},
};

class GalleryTest : public ::testing::Test {
protected:
  // Each test gets its own temporary home and a freshly launched gallery application.
  void SetUp() override {
    char pattern[] = "/tmp/taluno-snap-XXXXXX";
    ASSERT_TRUE(::mkdtemp(pattern));
    home_ = pattern;
    host::Options options;
    options.home = home_.string();
    host::configurePlatform(options, true);
    auto& app = ui::Application::shared();
    app.setDelegate(std::make_shared<host::gallery::GalleryDelegate>());
    ASSERT_TRUE(app.launch());
    window_ = app.keyWindow();
    ASSERT_TRUE(window_);
    window_->setScale(kScale);
  }
  void TearDown() override {
    // Resets the application before deleting its home. The error_code overload keeps a failed
    // removal from throwing.
    ui::Application::shared().resetForTesting();
    std::error_code ec;
    fs::remove_all(home_, ec);
  }

  // Runs the state's script, then the host's snapshot command into the output folder.
  void takeSnapshot(const GalleryState& state, const fs::path& png) {
    // The state's commands come first, then a snapshot into png. For example, the first state
    // gives "idle\nsnapshot \"<png>\"\n". An ASSERT failure here returns only from this helper,
    // which is why callers check HasFatalFailure afterwards.
    host::Script script = host::parseScript(fmt::format("{}\nsnapshot \"{}\"\n", state.script, png.string()));
    host::ScriptRunner runner(window_, kScale, host::ScriptRunner::manualClocking());
    ASSERT_TRUE(runner.run(script)) << runner.error();
  }

  fs::path home_;
  std::shared_ptr<ui::Window> window_;
};

class GallerySnapshot : public GalleryTest, public ::testing::WithParamInterface<GalleryState> {};

TEST_P(GallerySnapshot, MatchesTheReference) {
  const GalleryState& state = GetParam();
  const fs::path actualPath = kOutputDir / fmt::format("{}.png", state.name);
  const fs::path referencePath = kReferenceDir / fmt::format("{}.png", state.name);
  const fs::path diffPath = kOutputDir / fmt::format("{}.diff.png", state.name);
  std::error_code ec;
  // Removes the difference picture of an earlier run, so a file present afterwards belongs to this
  // run.
  fs::remove(diffPath, ec);
  takeSnapshot(state, actualPath);
  if (HasFatalFailure()) return;

  std::string error;
  auto actual = gfx::Image::decodeFile(actualPath.string(), &error);
  ASSERT_TRUE(actual) << actualPath << ": " << error;
  EXPECT_EQ(actual->pixelWidth(), 640);
  EXPECT_EQ(actual->pixelHeight(), 1136);

  // In update mode the drawn picture overwrites the reference, and the test is skipped without
  // comparing.
  if (updating()) {
    fs::create_directories(kReferenceDir);
    fs::copy_file(actualPath, referencePath, fs::copy_options::overwrite_existing);
    GTEST_SKIP() << "wrote " << referencePath;
  }
  auto expected = gfx::Image::decodeFile(referencePath.string(), &error);
  ASSERT_TRUE(expected) << "no reference " << referencePath << " (" << error
                        << "); the picture drawn is " << actualPath
                        << "; run with TALUNO_UPDATE_SNAPSHOTS=1 to make the references";

  const Tolerance tolerance;
  ImageDiff diff = compareImages(*actual, *expected, tolerance);
  if (!diff.passes()) {
    // Writes a difference picture only on failure. With different sizes, diffImage gives null and
    // no file is written.
    if (auto picture = diffImage(*actual, *expected, tolerance)) {
      auto bytes = picture->encodePng();
      std::ofstream(diffPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                      std::streamsize(bytes.size()));
    }
  }
  EXPECT_TRUE(diff.passes())
      << state.name << ": " << diff.describe() << " (allowed: channel difference <= " << tolerance.maxChannelDelta
      << " on every pixel)\n  drawn: " << actualPath
      << "\n  reference: " << referencePath << "\n  differences: " << diffPath
      << "\n  if the change is intended, run with TALUNO_UPDATE_SNAPSHOTS=1 and look at the new references";
}

// The comparison must see the smallest change a reader would: the typed text of the keyboard
// state with one glyph changed or a word left out never matches its reference.
TEST_F(GalleryTest, OneChangedGlyphOrAMissingWordFailsTheReference) {
  // The reference may be rewritten in this same run, so comparing against it would not mean
  // anything.
  if (updating()) GTEST_SKIP() << "the references are being written";
  std::string error;
  const fs::path referencePath = kReferenceDir / "keyboard_with_text.png";
  auto expected = gfx::Image::decodeFile(referencePath.string(), &error);
  ASSERT_TRUE(expected) << referencePath << ": " << error;
  const char* const typed[] = {"Hello 你好, talune", "Hello 你们, taluno", "Hello 你好, "};
  for (const char* text : typed) {
    SCOPED_TRACE(text);
    const fs::path png = kOutputDir / "keyboard_with_changed_text.png";
    // The script pointer refers to script, which lives until the end of this iteration, after
    // takeSnapshot has used it.
    GalleryState state{"keyboard_with_changed_text", nullptr};
    const std::string script = fmt::format("tap 160 240\ntype \"{}\"\nidle", text);
    state.script = script.c_str();
    takeSnapshot(state, png);
    if (HasFatalFailure()) return;
    auto actual = gfx::Image::decodeFile(png.string(), &error);
    ASSERT_TRUE(actual) << png << ": " << error;
    ImageDiff diff = compareImages(*actual, *expected);
    EXPECT_FALSE(diff.passes()) << diff.describe();
    // Demands a large change, well beyond rounding. Passing alone could come from a few pixels
    // just over the tolerance.
    EXPECT_GT(diff.worstDelta, 64) << diff.describe();
    // Gives every text a fresh application and home. The last SetUp here is balanced by the
    // fixture's own TearDown.
    TearDown();
    SetUp();
  }
}

// Tests are named after each state's name, for example
// Gallery/GallerySnapshot.MatchesTheReference/alert_shown.
INSTANTIATE_TEST_SUITE_P(Gallery, GallerySnapshot, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<GalleryState>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace snapshots
