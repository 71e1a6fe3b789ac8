// The keyboard form bar on its own: items and their enabled states by position, the steps and
// the order of the delegate's calls, "完成", and the odd lists (one field, a field that is not
// listed, no fields).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/RunLoop.h"
#include "core/KeyBoardTopBar/KeyBoardTopBar.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

// Notes each call with the field's tag and the first responder's tag at that moment.
class Recorder : public keyBoardTopBarDelegate {
public:
  // Keeps the window by reference; the fixture creates it before the recorder and holds both for
  // the whole test.
  explicit Recorder(ui::Window& window) : window_(window) {}
  void keyBoardTopBarConfirmClicked(const std::shared_ptr<ui::TextField>& f) override { note("confirm", f); }
  void keyBoardTopBarPrevious(const std::shared_ptr<ui::TextField>& f) override { note("previous", f); }
  void keyBoardTopBarNext(const std::shared_ptr<ui::TextField>& f) override { note("next", f); }
  void keyBoardTopBarButtonPrevious(const std::shared_ptr<ui::TextField>& f) override { note("buttonPrevious", f); }
  void keyBoardTopBarButtonNext(const std::shared_ptr<ui::TextField>& f) override { note("buttonNext", f); }
  std::vector<std::string> calls;

private:
  void note(const char* what, const std::shared_ptr<ui::TextField>& f) {
    const ui::View* responder = window_.firstResponder();
    // Entries look like "next 2 @none": the field's tag, then the first responder's tag when the
    // call came. This shows whether the delegate heard before or after focus moved.
    calls.push_back(std::string(what) + " " + (f ? std::to_string(f->tag()) : "none") + " @" +
                    (responder ? std::to_string(responder->tag()) : "none"));
  }
  ui::Window& window_;
};

class FormBar : public ::testing::Test {
protected:
  void SetUp() override {
    // A manual clock keeps timers from running on real time; the tall screen sets the bounds the
    // bar's frames are checked against.
    base::RunLoop::main().setClock(std::make_shared<base::ManualClock>());
    ui::Screen::main().setTall(true);
    window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    for (int i = 0; i < 4; ++i) {
      auto field = std::make_shared<ui::TextField>(gfx::Rect(10, 10 + 40.0f * i, 200, 30));
      // Tags run 1 to 4, so responderTag's 0 never collides with a field.
      field->setTag(i + 1);
      window->addSubview(field);
      fields.push_back(field);
    }
    recorder = std::make_shared<Recorder>(*window);
  }
  void TearDown() override {
    // Posted work is drained before the shared application is reset, so nothing carries over into
    // the next test.
    base::RunLoop::main().runUntilIdle();
    ui::Application::shared().resetForTesting();
  }
  // "上一项" and "下一项" enabled, as "PN", "-N", "P-", "--".
  static std::string enabled(const KeyBoardTopBar& bar) {
    // Two letters, previous then next, with '-' for a disabled item.
    return std::string(bar.prevButtonItem()->isEnabled() ? "P" : "-") + (bar.nextButtonItem()->isEnabled() ? "N" : "-");
  }
  static std::vector<std::string> titles(const KeyBoardTopBar& bar) {
    std::vector<std::string> out;
    // Flexible spaces have no title and are recorded as "<space>".
    for (const auto& item : bar.view()->items()) out.push_back(item->isFlexibleSpace() ? "<space>" : item->title());
    return out;
  }
  int responderTag() const { return window->firstResponder() ? window->firstResponder()->tag() : 0; }

  std::shared_ptr<ui::Window> window;
  KeyBoardTopBar::TextFieldList fields;
  std::shared_ptr<Recorder> recorder;
};

TEST_F(FormBar, BuildsTheToolbarAsEveryFieldsAccessory) {
  auto bar = KeyBoardTopBar::initWithArray(fields);
  EXPECT_EQ(bar->view()->frame(), gfx::Rect(0, 480, 320, 44));
  EXPECT_EQ(bar->view()->barStyle(), 2);
  EXPECT_EQ(titles(*bar), (std::vector<std::string>{"上一项", "下一项", "<space>", "完成"}));
  EXPECT_EQ(bar->prevButtonItem()->style(), ui::BarButtonItemStyle::Bordered);
  EXPECT_EQ(bar->hiddenButtonItem()->style(), ui::BarButtonItemStyle::Done);
  EXPECT_TRUE(bar->allowShowPreAndNext());
  EXPECT_TRUE(bar->isInNavigationController());
  EXPECT_EQ(bar->currentTextField(), nullptr);
  for (const auto& f : fields) EXPECT_EQ(f->inputAccessoryView(), bar->view());

  // Turning the steps off only takes effect when ShowBar rebuilds the items.
  bar->setAllowShowPreAndNext(false);
  bar->ShowBar(fields[1]);
  EXPECT_EQ(titles(*bar), (std::vector<std::string>{"<space>", "完成"}));
}

TEST_F(FormBar, StepsAlongTheListAndTellsTheDelegateInOrder) {
  auto bar = KeyBoardTopBar::initWithArray(fields);
  bar->setDelegate(recorder);
  fields[0]->becomeFirstResponder();
  bar->ShowBar(fields[0]);
  // On the first field only "下一项" is enabled.
  EXPECT_EQ(enabled(*bar), "-N");

  std::vector<std::string> states;
  // From field 1, three steps reach field 4; the fourth step changes nothing and calls nothing.
  for (int i = 0; i < 4; ++i) {   // the fourth step has nowhere to go
    bar->ShowNext();
    states.push_back(std::to_string(responderTag()) + enabled(*bar));
  }
  EXPECT_EQ(states, (std::vector<std::string>{"2PN", "3PN", "4P-", "4P-"}));
  // Each step sends "next" before focus moves (@none) and "buttonNext" after it has reached the
  // new field.
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"next 2 @none", "buttonNext 2 @2", "next 3 @none",
                                                       "buttonNext 3 @3", "next 4 @none", "buttonNext 4 @4"}));

  recorder->calls.clear();
  bar->ShowPrevious();
  EXPECT_EQ(responderTag(), 3);
  EXPECT_EQ(bar->currentTextField(), fields[2]);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"previous 3 @none", "buttonPrevious 3 @3"}));

  // The items' own actions do the same as the calls.
  bar->prevButtonItem()->trigger();
  // Two triggers go from 3 to 2 to 1; a third at the first field leaves focus where it is.
  bar->prevButtonItem()->trigger();
  EXPECT_EQ(responderTag(), 1);
  EXPECT_EQ(enabled(*bar), "-N");
  bar->prevButtonItem()->trigger();
  EXPECT_EQ(responderTag(), 1);
}

TEST_F(FormBar, DoneTellsTheDelegateThenEndsEditingAndLowersTheBar) {
  auto bar = KeyBoardTopBar::initWithArray(fields);
  bar->setDelegate(recorder);
  fields[2]->becomeFirstResponder();
  bar->ShowBar(fields[2]);
  bar->hiddenButtonItem()->trigger();
  // The delegate hears while field 3 still has focus; only then is editing ended.
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"confirm 3 @3"}));
  EXPECT_EQ(window->firstResponder(), nullptr);
  EXPECT_EQ(bar->currentTextField(), fields[2]);
  // The lowered bar sits at y 568, the tall screen's height, below the visible area.
  EXPECT_EQ(bar->view()->frame(), gfx::Rect(0, 568, 320, 44));
}

TEST_F(FormBar, OddListsDisableBothStepsAndStepNowhere) {
  struct Case {
    const char* name;
    KeyBoardTopBar::TextFieldList list;
    int shown;   // index into fields of the field handed to ShowBar
  };
  // In "field not listed", fields[3] (tag 4) is shown on a bar that lists only the first two
  // fields.
  const Case cases[] = {
      {"one field", {fields[0]}, 0},
      {"field not listed", {fields[0], fields[1]}, 3},
      {"no fields", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A bar with no fields is built with create.
    auto bar = c.list.empty() ? KeyBoardTopBar::create() : KeyBoardTopBar::initWithArray(c.list);
    bar->setDelegate(recorder);
    recorder->calls.clear();
    fields[static_cast<size_t>(c.shown)]->becomeFirstResponder();
    bar->ShowBar(fields[static_cast<size_t>(c.shown)]);
    EXPECT_EQ(enabled(*bar), "--");
    bar->ShowNext();
    bar->ShowPrevious();
    // Focus stays on the shown field, whose tag is its index plus one.
    EXPECT_EQ(responderTag(), c.shown + 1);
    EXPECT_TRUE(recorder->calls.empty());
    bar->HiddenKeyBoard();
    // Even for these lists "完成" reaches the delegate exactly once.
    EXPECT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(window->firstResponder(), nullptr);
  }

  // Done on a bar that never saw a field: the delegate hears of no field, nothing breaks.
  auto bare = KeyBoardTopBar::create();
  bare->setDelegate(recorder);
  recorder->calls.clear();
  bare->HiddenKeyBoard();
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"confirm none @none"}));

  // Adding a field twice lists it once.
  bare->addTextField(fields[3]);
  bare->addTextField(fields[3]);
  bare->addTextField(fields[2]);
  // fields[3] counts once among the two entries; addTextField does not set the field's accessory
  // view.
  EXPECT_EQ(bare->TextFields().size(), 2u);
  EXPECT_EQ(fields[3]->inputAccessoryView(), nullptr);
}

}  // namespace
