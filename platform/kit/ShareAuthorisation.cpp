/*
 * Builds and runs the authorisation screen. present wraps the screen in a navigation stack, wires
 * both bar buttons to respond, keeps weak links to the window and the stack, tells the delegates,
 * and then shows the stack. respond takes the answer once, records a grant, dismisses the stack
 * and only then calls the answer. viewDidLoad adds the message label that names the target.
 */
#include "kit/ShareAuthorisation.h"

#include <fmt/format.h>

#include "kit/AuthorisedTargets.h"
#include "kit/ShareKit.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

namespace kit {

namespace {
constexpr int kBlackBarStyle = 1;
constexpr float kMessageMargin = 20;
constexpr float kMessageTop = 64 + 30;
constexpr float kMessageHeight = 60;
}  // namespace

ShareAuthorisation::ShareAuthorisation(ShareType type, AuthOptions options, Answer answer)
    : type_(type), options_(std::move(options)), answer_(std::move(answer)) {
  setTitle(kTitle);
  setEdgesForExtendedLayout(ui::RectEdge::None);
}

std::shared_ptr<ShareAuthorisation> ShareAuthorisation::present(ui::Window& window, ShareType type, AuthOptions options,
                                                                Answer answer) {
  auto screen = std::make_shared<ShareAuthorisation>(type, std::move(options), std::move(answer));
  auto stack = std::make_shared<ui::NavigationController>(screen);
  ui::NavigationBar& bar = stack->navigationBar();
  bar.setBarStyle(kBlackBarStyle);
  bar.setTintColor(gfx::Color::white());
  std::weak_ptr<ShareAuthorisation> weak = screen;
  // Makes one closure per button; each holds only a weak pointer, so the buttons keep no strong
  // reference to the screen.
  auto respond = [weak](bool granted) {
    return [weak, granted] {
      if (auto self = weak.lock()) self->respond(granted);
    };
  };
  screen->navigationItem().setLeftBarButtonItem(
      std::make_shared<ui::BarButtonItem>(kCancelTitle, ui::BarButtonItemStyle::Plain, respond(false)));
  screen->navigationItem().setRightBarButtonItem(
      std::make_shared<ui::BarButtonItem>(kAuthoriseTitle, ui::BarButtonItemStyle::Done, respond(true)));
  // The window must be owned by a shared_ptr for shared_from_this to work.
  screen->window_ = std::static_pointer_cast<ui::Window>(window.shared_from_this());
  screen->stack_ = stack;
  // The delegates hear the display call before the stack is presented.
  screen->tellDelegates([&](ShareViewDelegate& d) { d.willDisplay(*screen, type); });
  window.presentOverlayController(stack);
  return screen;
}

void ShareAuthorisation::viewDidLoad() {
  const auto& v = view();
  v->setBackgroundColor(gfx::Color::white());
  message_ = std::make_shared<ui::Label>();
  message_->setNumberOfLines(0);
  message_->setTextAlignment(gfx::TextAlign::Center);
  message_->setFont(gfx::Font::systemFont(16));
  message_->setText(fmt::format("允许分享到“{}”？\n授权后再分享到这里不再询问。", ShareKit::targetName(type_)));
  // The width comes from the view at load time; the autoresizing mask keeps it tracking later size
  // changes.
  message_->setFrame({kMessageMargin, kMessageTop, v->frame().width() - 2 * kMessageMargin, kMessageHeight});
  message_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  v->addSubview(message_);
}

void ShareAuthorisation::willRotateToInterfaceOrientation(ui::InterfaceOrientation to, double) {
  tellDelegates([&](ShareViewDelegate& d) { d.willRotate(*this, to, type_); });
}

template <typename Call>
void ShareAuthorisation::tellDelegates(Call call) {
  // The view delegate is called before the manager's, and an expired one is skipped.
  for (const auto& weak : {options_.viewDelegate, options_.managerViewDelegate})
    if (auto delegate = weak.lock()) call(*delegate);
}

void ShareAuthorisation::respond(bool granted) {
  // The answer is moved out first, so a second call finds it empty and returns.
  Answer answer = std::move(answer_);
  if (!answer) return;
  answer_ = nullptr;
  if (granted) AuthorisedTargets::authorise(type_);
  // Dismissing may release the stack that holds this screen, so a strong reference keeps it alive
  // until the answer has run.
  auto keepAlive = shared_from_this();
  auto stack = stack_.lock();
  // If the window or the stack is already gone, the dismiss is skipped but the answer still runs.
  if (auto window = window_.lock(); window && stack) window->dismissOverlayController(stack.get());
  answer(granted);
}

}  // namespace kit
