/*
 * Tests building views from JSON interface files in the test data directory. In one test a
 * controller's view loads from the file named in its constructor, with outlets bound to member
 * pointers and actions bound by string key. In another, table cells come from a registered class
 * and file through dequeueReusableCell. Broken, missing, directory-escaping and wrong-typed input
 * must fail or fall back. SetUp sets the directory and registers the ProfitCell factory before
 * each test, and every test relies on that.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "base/Json.h"
#include "ui/InterfaceLoader.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"
#include "ui/ViewDump.h"

using namespace ui;
using uitest::expectRect;

namespace {

class LoginScreen : public ViewController {
public:
  // The name passed to the base is the interface file to load, and it is also the owner reported
  // in the dump.
  LoginScreen() : ViewController("LoginScreen") {
    // Each outlet binds a member pointer to a named view in the file; the pointers are checked as
    // set only after view() has loaded the file.
    outlets().add("userNameField", userNameField);
    outlets().add("passField", passField);
    outlets().add("loginButton", loginButton);
    // Actions are keyed by string, here with a trailing colon; this one just counts logins.
    actions().add("loginButtonClicked:", [this] { ++logins; });
  }
  std::shared_ptr<TextField> userNameField, passField;
  std::shared_ptr<Button> loginButton;
  int logins = 0;
};

// Both a table cell and an outlet owner, so its own interface file can fill its outlets.
class ProfitCell : public TableViewCell, public InterfaceOwner {
public:
  ProfitCell() {
    outlets().add("timeLabel", timeLabel);
    outlets().add("markImg", markImg);
  }
  // awoken records whether timeLabel was already connected by the time this hook ran.
  void awakeFromInterface() override {
    awoken = timeLabel != nullptr;
    setBackgroundColor(gfx::Color::fromHex(0x1B1C20));
  }
  std::shared_ptr<Label> timeLabel;
  std::shared_ptr<ImageView> markImg;
  bool awoken = false;
};

class Cells : public TableViewDataSource {
public:
  int numberOfRowsInSection(TableView&, int) override { return 3; }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, IndexPath ip) override {
    // If the dequeue yields no ProfitCell, the interface is registered under the reuse identifier
    // and the dequeue is tried again.
    auto cell = std::dynamic_pointer_cast<ProfitCell>(t.dequeueReusableCell("ProfitCell"));
    if (!cell) {
      t.registerInterface("ProfitCell", "ProfitCell");
      cell = std::dynamic_pointer_cast<ProfitCell>(t.dequeueReusableCell("ProfitCell"));
    }
    if (cell) cell->timeLabel->setText("row " + std::to_string(ip.row));
    return cell;
  }
};

class InterfaceTest : public uitest::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    // TALUNO_UI_TEST_DATA must be defined by the build as the test data root.
    InterfaceLoader::setDirectory(std::string(TALUNO_UI_TEST_DATA) + "/interfaces");
    // Lets the loader build a ProfitCell when a file names that class.
    InterfaceLoader::registerClass("ProfitCell", [] { return std::make_shared<ProfitCell>(); });
  }
};

TEST_F(InterfaceTest, ControllerViewComesFromItsFileWithOutletsAndActions) {
  auto window = makeWindow();
  auto vc = std::make_shared<LoginScreen>();
  window->setRootViewController(vc);
  const auto& v = vc->view();
  // As the window's root, the view fills the whole 320x568 window instead of taking the 0,20 frame
  // a standalone controller gets.
  expectRect(v->frame(), 0, 0, 320, 568);   // the window's root fills it
  ASSERT_NE(vc->userNameField, nullptr);
  ASSERT_NE(vc->passField, nullptr);
  ASSERT_NE(vc->loginButton, nullptr);
  EXPECT_EQ(vc->userNameField->placeholder(), "用户名");
  EXPECT_EQ(vc->userNameField->borderStyle(), TextBorderStyle::RoundedRect);
  EXPECT_EQ(vc->userNameField->returnKeyType(), ReturnKeyType::Done);
  EXPECT_TRUE(vc->passField->isSecureTextEntry());
  EXPECT_EQ(vc->loginButton->currentTitle(), "登录");
  EXPECT_TRUE(vc->loginButton->titleLabel().font().isBold());
  auto caption = std::dynamic_pointer_cast<Label>(v->viewWithTag(5));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->textAlignment(), gfx::TextAlign::Center);
  EXPECT_FLOAT_EQ(caption->textColor().a, 0.5f);
  EXPECT_EQ(v->backgroundColor()->hexString(), "#1B1C20FF");

  // This point lies on the login button as laid out by the file.
  window->touchDown({100, 210});
  window->touchUp({100, 210});
  EXPECT_EQ(vc->logins, 1);

  base::Value dump = dumpViewTree(*window);
  const base::Value& root = dump["subviews"][0];
  // The dump records each view's owner and outlet name.
  EXPECT_EQ(root["owner"].asString(), "LoginScreen");
  EXPECT_EQ(root["subviews"][0]["outlet"].asString(), "userNameField");
  EXPECT_EQ(root["subviews"][0]["owner"].asString(), "LoginScreen");
}

TEST_F(InterfaceTest, TablesBuildRegisteredCellsFromInterfaceFiles) {
  auto window = makeWindow();
  auto table = std::make_shared<TableView>(gfx::Rect(0, 0, 320, 568));
  auto cells = std::make_shared<Cells>();
  table->setDataSource(cells);
  table->setRowHeight(75);
  window->addSubview(table);
  auto visible = table->visibleCells();
  // Three rows of 75 take 225 of the 568 points, so all three are visible.
  ASSERT_EQ(visible.size(), 3u);
  auto cell = std::dynamic_pointer_cast<ProfitCell>(visible[1]);
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->awoken);
  EXPECT_EQ(cell->timeLabel->text(), "row 1");
  EXPECT_EQ(cell->timeLabel->superview(), cell->contentView());
  EXPECT_EQ(cell->reuseIdentifier(), "ProfitCell");
  // Row 1 starts at y = 1 * 75.
  expectRect(cell->frame(), 0, 75, 320, 75);
  EXPECT_EQ(dumpViewTree(*cell)["owner"].asString(), "ProfitCell");
}

TEST_F(InterfaceTest, BadFilesFailCleanly) {
  std::string error;
  // A failed load returns null and writes its message to error.
  EXPECT_EQ(InterfaceLoader::load("Broken", nullptr, &error), nullptr);
  EXPECT_NE(error.find("hologram"), std::string::npos);
  EXPECT_EQ(InterfaceLoader::load("Missing", nullptr, &error), nullptr);
  // A path that leaves the interface directory is refused even though the file it names exists.
  EXPECT_EQ(InterfaceLoader::load("../LoginScreen", nullptr, &error), nullptr);
  auto doc = base::parseJson(R"({"root": {"kind": "label", "frame": "oops", "text": 5}})");
  ASSERT_TRUE(doc.ok());
  auto v = InterfaceLoader::loadFromValue(doc.value, nullptr, &error);
  // A frame given as a string and text given as a number do not fail the load.
  ASSERT_NE(v, nullptr);   // wrong-typed properties fall back to defaults
  EXPECT_EQ(std::static_pointer_cast<Label>(v)->text(), "");
  // A controller whose file is missing gets the plain view.
  class Lost : public ViewController {
  public:
    Lost() : ViewController("NoSuchFile") {}
  };
  auto lost = std::make_shared<Lost>();
  // With no file, the view gets the application frame below the 20-point status bar: 568 - 20 =
  // 548 high.
  expectRect(lost->view()->frame(), 0, 20, 320, 548);
}

}  // namespace
