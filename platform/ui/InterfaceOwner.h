#pragma once
// What an interface file's owner offers the loader: a registration table of its outlets
// and actions, by name. Owners fill it in their constructor (or override the virtuals):
//
//   outlets().add("itemTitle", itemTitle_);          // std::shared_ptr<ui::Label> itemTitle_;
//   actions().add("cancel:", [this] { cancel(); });
//
// The loader stores each named view in its field when the kind fits (a label outlet gets
// nullptr for a button), and hands controls the named actions.

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace ui {

class View;

class OutletTable {
public:
  template <class T>
  void add(const std::string& name, std::shared_ptr<T>& field) {
    binders_[name] = [&field](const std::shared_ptr<View>& v) {
      field = std::dynamic_pointer_cast<T>(v);
      return field != nullptr || v == nullptr;
    };
  }
  bool has(const std::string& name) const { return binders_.count(name) != 0; }
  // False when no outlet has that name or the view is of another kind.
  bool bind(const std::string& name, const std::shared_ptr<View>& view) const;

private:
  std::map<std::string, std::function<bool(const std::shared_ptr<View>&)>> binders_;
};

class ActionTable {
public:
  void add(const std::string& name, std::function<void()> action) { actions_[name] = std::move(action); }
  std::function<void()> find(const std::string& name) const;

private:
  std::map<std::string, std::function<void()>> actions_;
};

class InterfaceOwner {
public:
  virtual ~InterfaceOwner() = default;
  // Default: looks the name up in outlets(); false when it is unknown.
  virtual bool bindOutlet(const std::string& name, const std::shared_ptr<View>& view) { return outlets_.bind(name, view); }
  // Default: looks the name up in actions(); an empty function when unknown.
  virtual std::function<void()> actionFor(const std::string& name) { return actions_.find(name); }
  // The owner's class name, stamped on the loaded views for the dump.
  virtual std::string interfaceOwnerName() const { return {}; }

protected:
  OutletTable& outlets() { return outlets_; }
  ActionTable& actions() { return actions_; }

private:
  OutletTable outlets_;
  ActionTable actions_;
};

}  // namespace ui
