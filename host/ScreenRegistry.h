#pragma once

// Screens the script's `show CLASS` can push on the centre stack, by class name. The app
// registers the screens that no path leads to; the gallery registers its own.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class ViewController;
}

namespace host {

class ScreenRegistry {
public:
  using Factory = std::function<std::shared_ptr<ui::ViewController>()>;
  static ScreenRegistry& shared();

  void add(const std::string& className, Factory factory);   // replaces an earlier one
  std::shared_ptr<ui::ViewController> make(const std::string& className) const;   // null when unknown
  std::vector<std::string> names() const;
  void clear();

private:
  std::map<std::string, Factory> factories_;
};

}  // namespace host
