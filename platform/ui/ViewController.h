#pragma once
// A controller of one screen. Its view is made on first access: loadView (the interface file
// named by interfaceName(), or a plain view with the application frame (0, 20, 320, H-20),
// flexible in width and height), then viewDidLoad.
//
// Appearance: containers call beginAppearanceTransition(appearing, animated) and later
// endAppearanceTransition(); these run viewWillAppear/viewWillDisappear and
// viewDidAppear/viewDidDisappear once per change, and pass them on to the children returned
// by childrenForAppearance() (the visible children; containers override it). A push runs:
// new viewDidLoad, old viewWillDisappear, new viewWillAppear, (slide), old viewDidDisappear,
// new viewDidAppear.

#include <memory>
#include <string>
#include <vector>

#include "ui/InterfaceOrientation.h"
#include "ui/InterfaceOwner.h"
#include "ui/NavigationItem.h"
#include "ui/View.h"

namespace ui {

class NavigationController;

namespace RectEdge {
constexpr unsigned None = 0;
constexpr unsigned Top = 1;
constexpr unsigned Left = 2;
constexpr unsigned Bottom = 4;
constexpr unsigned Right = 8;
constexpr unsigned All = 15;
}  // namespace RectEdge

namespace InterfaceOrientationMask {
constexpr unsigned Portrait = 1u << 1;
constexpr unsigned PortraitUpsideDown = 1u << 2;
constexpr unsigned LandscapeRight = 1u << 3;
constexpr unsigned LandscapeLeft = 1u << 4;
constexpr unsigned AllButUpsideDown = Portrait | LandscapeLeft | LandscapeRight;
constexpr unsigned All = AllButUpsideDown | PortraitUpsideDown;
}  // namespace InterfaceOrientationMask

class ViewController : public std::enable_shared_from_this<ViewController>, public InterfaceOwner {
public:
  // `interfaceName`: the interface file to load the view from ("" for none).
  explicit ViewController(std::string interfaceName = {});
  ~ViewController() override;
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // The class name for the dump: the dynamic type's name without namespaces.
  virtual std::string className() const;
  std::string interfaceOwnerName() const override { return className(); }

  const std::shared_ptr<View>& view();   // loads it on first access
  bool isViewLoaded() const { return view_ != nullptr; }
  const std::shared_ptr<View>& viewIfLoaded() const { return view_; }
  void setView(std::shared_ptr<View> v);
  const std::string& interfaceName() const { return interfaceName_; }

  NavigationItem& navigationItem() { return *navigationItem_; }
  const std::shared_ptr<NavigationItem>& navigationItemPtr() const { return navigationItem_; }
  std::string title() const { return navigationItem_->title(); }
  void setTitle(std::string t) { navigationItem_->setTitle(std::move(t)); }
  // The navigation stack this controller (or its nearest container ancestor) is on.
  std::shared_ptr<NavigationController> navigationController() const;
  std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
  const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
  void addChildViewController(const std::shared_ptr<ViewController>& child);
  void removeFromParentViewController();

  unsigned edgesForExtendedLayout() const { return edges_; }
  void setEdgesForExtendedLayout(unsigned edges);

  virtual bool shouldAutorotate() { return true; }
  virtual unsigned supportedInterfaceOrientations() { return InterfaceOrientationMask::AllButUpsideDown; }
  // The interface's current orientation (the application's status-bar orientation).
  InterfaceOrientation interfaceOrientation() const;
  // The window tells the controller that decides rotation, and its visible children, when the
  // interface turns: before the turn (with its duration) and after it.
  virtual void willRotateToInterfaceOrientation(InterfaceOrientation to, double duration) {}
  virtual void didRotateFromInterfaceOrientation(InterfaceOrientation from) {}

  // --- Appearance (containers drive these) ---
  void beginAppearanceTransition(bool appearing, bool animated);
  void endAppearanceTransition();
  bool isVisible() const { return appearance_ == Appearance::Appeared; }
  bool isAppearing() const { return appearance_ == Appearance::Appearing; }
  // Children that receive the appearance calls with this controller (default: all).
  virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const { return children_; }

  // Lays the view out in its container (containers call this when the bar changes etc.).
  virtual void viewWillLayoutSubviews() {}

  // Touches that reach the root view and are not handled there come here (the next
  // responder); the default passes them on to the view's superview.
  virtual void touchesBegan(const Touch& touch);
  virtual void touchesMoved(const Touch& touch);
  virtual void touchesEnded(const Touch& touch);
  virtual void touchesCancelled(const Touch& touch);

protected:
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool animated) {}
  virtual void viewDidAppear(bool animated) {}
  virtual void viewWillDisappear(bool animated) {}
  virtual void viewDidDisappear(bool animated) {}
  virtual void didReceiveMemoryWarning() {}
  virtual void willMoveToParentViewController(ViewController* parent) {}
  virtual void didMoveToParentViewController(ViewController* parent) {}

private:
  friend class NavigationController;
  enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
  void observeMemoryWarnings();

  std::string interfaceName_;
  std::shared_ptr<View> view_;
  std::shared_ptr<NavigationItem> navigationItem_ = std::make_shared<NavigationItem>();
  std::weak_ptr<ViewController> parent_;
  std::vector<std::shared_ptr<ViewController>> children_;
  unsigned edges_ = RectEdge::All;
  Appearance appearance_ = Appearance::Disappeared;
  bool pendingAppearing_ = false;
  bool animatedTransition_ = false;
  std::shared_ptr<int> observerToken_;
  bool loading_ = false;
};

}  // namespace ui
