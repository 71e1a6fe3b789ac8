/*
 * A process-wide map from class name to factory. add overwrites an existing entry, make returns
 * null for an unknown name or an empty factory, and names() lists names in sorted order because
 * the map is ordered.
 */
#include "ScreenRegistry.h"

#include "ui/ViewController.h"

namespace host {

ScreenRegistry& ScreenRegistry::shared() {
  static ScreenRegistry registry;
  return registry;
}

void ScreenRegistry::add(const std::string& className, Factory factory) { factories_[className] = std::move(factory); }

std::shared_ptr<ui::ViewController> ScreenRegistry::make(const std::string& className) const {
  auto it = factories_.find(className);
  return it == factories_.end() || !it->second ? nullptr : it->second();
}

std::vector<std::string> ScreenRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, factory] : factories_) out.push_back(name);
  return out;
}

void ScreenRegistry::clear() { factories_.clear(); }

}  // namespace host
