#pragma once
// Orientations of the interface, numbered as the phone platform numbers them, so that the bit
// of an orientation in InterfaceOrientationMask (ViewController.h) is 1 << its value. Landscape
// left has the home button on the left of the turned device.

#include <optional>
#include <string_view>

namespace ui {

enum class InterfaceOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeRight = 3, LandscapeLeft = 4 };

constexpr bool isLandscape(InterfaceOrientation o) {
  return o == InterfaceOrientation::LandscapeLeft || o == InterfaceOrientation::LandscapeRight;
}
constexpr unsigned orientationMaskBit(InterfaceOrientation o) { return 1u << static_cast<unsigned>(o); }

// The automation's names, "portrait", "left", "right", "upside-down", both ways; nullopt for others.
constexpr std::optional<InterfaceOrientation> orientationNamed(std::string_view name) {
  if (name == "portrait") return InterfaceOrientation::Portrait;
  if (name == "left") return InterfaceOrientation::LandscapeLeft;
  if (name == "right") return InterfaceOrientation::LandscapeRight;
  if (name == "upside-down") return InterfaceOrientation::PortraitUpsideDown;
  return std::nullopt;
}

constexpr const char* orientationName(InterfaceOrientation o) {
  switch (o) {
    case InterfaceOrientation::Portrait: return "portrait";
    case InterfaceOrientation::LandscapeLeft: return "left";
    case InterfaceOrientation::LandscapeRight: return "right";
    case InterfaceOrientation::PortraitUpsideDown: return "upside-down";
  }
  return "portrait";
}

}  // namespace ui
