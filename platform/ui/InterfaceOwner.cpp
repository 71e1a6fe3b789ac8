/*
 * Looks names up in the outlet and action tables; an unknown name gives false or an empty
 * function.
 */
#include "ui/InterfaceOwner.h"

namespace ui {

bool OutletTable::bind(const std::string& name, const std::shared_ptr<View>& view) const {
  auto it = binders_.find(name);
  return it != binders_.end() && it->second(view);
}

std::function<void()> ActionTable::find(const std::string& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? std::function<void()>() : it->second;
}

}  // namespace ui
