/*
 * Builds a screen's root view on first request and links it back to this controller through a weak
 * pointer, which is how touches reach the controller as next responder. Parent and child
 * controllers are tied by strong child pointers and a weak parent pointer, with will/did callbacks
 * around each move. Appearance is a four-state machine: a begin call moves to Appearing or
 * Disappearing and an end call settles it, each step repeated down the children from
 * childrenForAppearance(). Memory-warning notifications are observed from construction.
 */
#include "ui/ViewController.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "base/NotificationCenter.h"
#include "ui/Application.h"
#include "ui/InterfaceLoader.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

namespace ui {

namespace {
// Falls back to the raw mangled name when demangling fails; the buffer from __cxa_demangle is
// freed either way.
std::string demangledName(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string result = status == 0 && name ? name : type.name();
  std::free(name);
  return result;
}

// Views of the platform's own containers carry no owner; the app's screens do.
bool isPlatformClass(const std::string& fullName) {
  // rfind(prefix, 0) == 0 is a starts-with test: "ui::NavigationController" matches,
  // "app::TNMainViewController" does not.
  return fullName.rfind("ui::", 0) == 0 || fullName.rfind("kit::", 0) == 0;
}
}  // namespace

ViewController::ViewController(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {
  observeMemoryWarnings();
}

ViewController::~ViewController() {
  if (view_) view_->setViewController({});
}

void ViewController::observeMemoryWarnings() {
  observerToken_ = std::make_shared<int>(0);
  base::NotificationCenter::defaultCenter().addObserver(observerToken_, kApplicationDidReceiveMemoryWarningNotification,
                                                        [this](const base::Notification&) { didReceiveMemoryWarning(); });
}

// Strips everything up to the last "::", so "app::TNMainViewController" gives
// "TNMainViewController"; a name with no namespace is returned whole.
std::string ViewController::className() const {
  std::string full = demangledName(typeid(*this));
  auto pos = full.rfind("::");
  return pos == std::string::npos ? full : full.substr(pos + 2);
}

const std::shared_ptr<View>& ViewController::view() {
  // loading_ stops recursion: a view() call made while loadView runs returns the current, possibly
  // null, view_ instead of loading again.
  if (view_ || loading_) return view_;
  loading_ = true;
  loadView();
  // An override that sets no view still gets the plain default view, so view_ is non-null from
  // here on.
  if (!view_) ViewController::loadView();
  loading_ = false;
  view_->setViewController(weak_from_this());
  // Only app classes name an owner, and only when the interface loader has not already set one.
  if (view_->owner().empty() && !isPlatformClass(demangledName(typeid(*this)))) view_->setOwner(className());
  viewDidLoad();
  return view_;
}

// Clears the old view's back-link first; no viewDidLoad runs for a view set this way.
void ViewController::setView(std::shared_ptr<View> v) {
  if (view_) view_->setViewController({});
  view_ = std::move(v);
  if (view_) view_->setViewController(weak_from_this());
}

void ViewController::loadView() {
  if (!interfaceName_.empty()) {
    if (auto v = InterfaceLoader::load(interfaceName_, this)) {
      view_ = std::move(v);
      return;
    }
  }
  view_ = std::make_shared<View>(Screen::main().applicationFrame());
  view_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
  for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
  }
  return nullptr;
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
  // Null, self and an existing child are ignored; a child of another controller is detached from
  // it first.
  if (!child || child.get() == this) return;
  if (child->parent_.lock().get() == this) return;
  child->removeFromParentViewController();
  child->willMoveToParentViewController(this);
  children_.push_back(child);
  child->parent_ = weak_from_this();
  child->didMoveToParentViewController(this);
}

void ViewController::removeFromParentViewController() {
  auto parent = parent_.lock();
  if (!parent) return;
  // Erasing from the parent's list may drop the last strong reference, so this one keeps the
  // controller alive until the callbacks finish.
  auto keep = shared_from_this();
  willMoveToParentViewController(nullptr);
  std::erase_if(parent->children_, [this](const std::shared_ptr<ViewController>& c) { return c.get() == this; });
  parent_.reset();
  didMoveToParentViewController(nullptr);
}

void ViewController::setEdgesForExtendedLayout(unsigned edges) {
  if (edges == edges_) return;
  edges_ = edges;
  // Only a direct NavigationController parent re-lays its children.
  if (auto nav = std::dynamic_pointer_cast<NavigationController>(parent_.lock())) nav->layoutChildren();
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  auto keep = shared_from_this();
  if (appearing) {
    // A repeated begin in the same direction does nothing, so no callback or child runs twice.
    if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) return;
    appearance_ = Appearance::Appearing;
    // Forces the view to load before viewWillAppear.
    view();
    viewWillAppear(animated);
  } else {
    if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) return;
    appearance_ = Appearance::Disappearing;
    viewWillDisappear(animated);
  }
  animatedTransition_ = animated;
  for (auto& child : childrenForAppearance()) child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
  auto keep = shared_from_this();
  // An end with no begin pending returns before touching the children.
  if (appearance_ == Appearance::Appearing) {
    appearance_ = Appearance::Appeared;
    viewDidAppear(animatedTransition_);
  } else if (appearance_ == Appearance::Disappearing) {
    appearance_ = Appearance::Disappeared;
    viewDidDisappear(animatedTransition_);
  } else {
    return;
  }
  for (auto& child : childrenForAppearance()) child->endAppearanceTransition();
}

void ViewController::touchesBegan(const Touch& t) {
  // The touch is dropped when there is no view or the root view has no superview.
  if (view_ && view_->superviewPtr()) view_->superviewPtr()->touchesBegan(t);
}
void ViewController::touchesMoved(const Touch& t) {
  if (view_ && view_->superviewPtr()) view_->superviewPtr()->touchesMoved(t);
}
void ViewController::touchesEnded(const Touch& t) {
  if (view_ && view_->superviewPtr()) view_->superviewPtr()->touchesEnded(t);
}
void ViewController::touchesCancelled(const Touch& t) {
  if (view_ && view_->superviewPtr()) view_->superviewPtr()->touchesCancelled(t);
}

InterfaceOrientation ViewController::interfaceOrientation() const { return Application::shared().statusBarOrientation(); }

}  // namespace ui
