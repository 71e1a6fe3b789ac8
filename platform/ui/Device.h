#pragma once
// The device the app believes it runs on (set by the host): system version text and idiom.

#include <string>

namespace ui {

enum class UserInterfaceIdiom { Phone = 0, Pad = 1 };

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

private:
  std::string systemVersion_ = "7.0";
  UserInterfaceIdiom idiom_ = UserInterfaceIdiom::Phone;
  std::string model_ = "iPhone";
};

}  // namespace ui
