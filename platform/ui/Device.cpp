/*
 * Holds one process-wide device description, created on first use, and posts the orientation
 * notification only when the orientation really changes.
 */
#include "ui/Device.h"

#include <cstdlib>

#include "base/NotificationCenter.h"

namespace ui {

Device& Device::current() {
  static Device device;
  return device;
}

// strtod stops at the second dot and gives 0 when the text has no leading number.
double Device::systemVersionNumber() const { return std::strtod(systemVersion_.c_str(), nullptr); }

void Device::setOrientation(InterfaceOrientation o) {
  if (o == orientation_) return;
  orientation_ = o;
  base::NotificationCenter::defaultCenter().post(kDeviceOrientationDidChangeNotification);
}

}  // namespace ui
