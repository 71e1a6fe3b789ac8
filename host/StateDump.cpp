/*
 * Collects the visible state of the app into one JSON object and writes it to a file. dumpState
 * queries several sources in turn: the run loop's clock, the window's bounds, the application's
 * orientation, the drawer root, the visible alerts, toasts and HUD, the keyboard, the first
 * responder, the view tree and the addresses opened so far. The anonymous helpers each build one
 * field. stackNames is public because the drawer field and other callers share it.
 */
#include "StateDump.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "base/Json.h"
#include "base/RunLoop.h"
#include "host/OpenedAddresses.h"
#include "kit/DrawerController.h"
#include "kit/ProgressHud.h"
#include "kit/Toast.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Keyboard.h"
#include "ui/NavigationController.h"
#include "ui/ViewDump.h"
#include "ui/Window.h"

namespace host {
namespace {

// Rects become [x, y, width, height].
base::Value rectValue(gfx::Rect r) { return base::Value::Array{r.x(), r.y(), r.width(), r.height()}; }

// With no drawer root, "open" is "none", the centre lists the root itself, and both sides become
// [] because stackNames receives nullptr.
base::Value drawerState(const ui::Window& window) {
  auto root = window.rootViewController();
  auto drawer = std::dynamic_pointer_cast<kit::DrawerController>(root);
  base::Value::Dict d;
  d.set("open", drawer ? kit::sideName(drawer->openSide()) : "none");
  d.set("centre", stackNames(drawer ? drawer->centreViewController() : root));
  d.set("left", stackNames(drawer ? drawer->leftDrawerViewController() : nullptr));
  d.set("right", stackNames(drawer ? drawer->rightDrawerViewController() : nullptr));
  return d;
}

base::Value alertsState() {
  base::Value::Array alerts;
  for (const auto& alert : ui::AlertView::visibleAlerts()) {
    base::Value::Array buttons;
    for (const auto& b : alert->buttonTitles()) buttons.emplace_back(b);
    alerts.emplace_back(base::Value::Dict{{"title", alert->title()}, {"message", alert->message()},
                                          {"buttons", base::Value(std::move(buttons))}});
  }
  return alerts;
}

base::Value keyboardState(const ui::Window& window) {
  const auto& kb = window.keyboard();
  bool shown = kb && kb->isShown();
  gfx::Rect frame = shown ? kb->shownFrame()
                          : gfx::Rect(0, window.bounds().height(), window.bounds().width(), ui::Keyboard::kHeight);
  return base::Value::Dict{{"shown", shown}, {"frame", rectValue(frame)}};
}

base::Value firstResponderState(const ui::Window& window) {
  const ui::View* responder = window.firstResponder();
  // An empty Value (JSON null) when nothing has focus.
  if (!responder) return {};
  // The outlet name wins over the class name, so the gallery's text field reports "field".
  return responder->outletName().empty() ? responder->className() : responder->outletName();
}

}  // namespace

base::Value stackNames(const std::shared_ptr<ui::ViewController>& vc) {
  base::Value::Array names;
  if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(vc)) {
    // Listed root first, top last, as viewControllers() orders them.
    for (const auto& c : nav->viewControllers()) names.emplace_back(c->className());
  } else if (vc) {
    names.emplace_back(vc->className());
  }
  return names;
}

base::Value dumpState(const ui::Window& window, float scale) {
  base::Value::Dict d;
  // Run-loop time, which on the manual clock is the sum of everything the script waited.
  d.set("time", base::RunLoop::main().now());
  d.set("screen", base::Value::Dict{{"width", window.bounds().width()}, {"height", window.bounds().height()},
                                    {"scale", scale}});
  d.set("orientation", ui::orientationName(ui::Application::shared().statusBarOrientation()));
  d.set("drawer", drawerState(window));
  d.set("alerts", alertsState());
  base::Value::Array toasts;
  for (const auto& t : kit::Toast::visibleTexts()) toasts.emplace_back(t);
  d.set("toasts", base::Value(std::move(toasts)));
  d.set("hud", kit::ProgressHud::isAnyShown());
  d.set("keyboard", keyboardState(window));
  d.set("firstResponder", firstResponderState(window));
  d.set("view", ui::dumpViewTree(window));
  base::Value::Array opened;
  for (const auto& address : openedAddresses()) opened.emplace_back(address);
  d.set("opened", base::Value(std::move(opened)));
  return d;
}

bool writeDump(const ui::Window& window, float scale, const std::string& path, std::string* error) {
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  // As in writeSnapshot, a folder error is only seen through the stream failing below.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // The stream is checked again after writing, so both a failed open and a failed write end in the
  // error branch.
  if (out) out << base::toJson(dumpState(window, scale), true) << '\n';
  if (!out) {
    // The message uses errno, set by whatever step failed last.
    if (error) *error = fmt::format("cannot write '{}': {}", path, std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace host
