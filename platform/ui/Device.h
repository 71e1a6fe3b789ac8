#pragma once
// The device the app believes it runs on (set by the host): system version text, idiom and
// the way it is held. Turning it posts kDeviceOrientationDidChangeNotification; the key window
// then asks its screens whether the interface follows.

#include <string>

#include "ui/InterfaceOrientation.h"

namespace ui {

enum class UserInterfaceIdiom { Phone = 0, Pad = 1 };

inline constexpr const char* kDeviceOrientationDidChangeNotification = "DeviceOrientationDidChange";

class Device {
public:
  static Device& current();

  const std::string& systemVersion() const { return systemVersion_; }
  void setSystemVersion(std::string v) { systemVersion_ = std::move(v); }
  UserInterfaceIdiom userInterfaceIdiom() const { return idiom_; }
  void setUserInterfaceIdiom(UserInterfaceIdiom i) { idiom_ = i; }
  const std::string& model() const { return model_; }
  // The leading number of systemVersion ("7.0.4" -> 7.0), 0 when there is none.
  double systemVersionNumber() const;
  InterfaceOrientation orientation() const { return orientation_; }
  // Turns the device; posts the notification when the orientation changed (main thread).
  void setOrientation(InterfaceOrientation o);

private:
  std::string systemVersion_ = "7.0";
  UserInterfaceIdiom idiom_ = UserInterfaceIdiom::Phone;
  std::string model_ = "iPhone";
  InterfaceOrientation orientation_ = InterfaceOrientation::Portrait;
};

}  // namespace ui
