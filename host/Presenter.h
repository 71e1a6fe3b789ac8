#pragma once

// The desktop window: shows the phone screen's pixels and turns the mouse into a finger, the
// wheel into scrolling and the keyboard into text for the first responder. Knows SDL2 only;
// the runner feeds it pixels and receives its input through callbacks.

#include <functional>
#include <memory>
#include <string>

#include "gfx/Geometry.h"

namespace host {

enum class Key { Return, Backspace, Tab };

struct PresenterInput {
  std::function<void(gfx::Point)> fingerDown, fingerMove, fingerUp;   // window points
  std::function<void(gfx::Point, float dx, float dy)> wheel;          // points to scroll by
  std::function<void(const std::string&)> text;                      // UTF-8 typed text
  std::function<void(Key)> key;
  std::function<void()> quit;
};

class Presenter {
public:
  // The window is created at its final size: width x height points at `scale` pixels a point.
  // Null with a message when no display can be opened.
  static std::unique_ptr<Presenter> open(const std::string& title, float width, float height, float scale,
                                         std::string* error);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // Cairo ARGB32 pixels of the full screen (pixelWidth x pixelHeight, `stride` bytes a row).
  void present(const unsigned char* pixels, int stride);
  // Handles every queued event; false once the window was asked to close.
  bool pollEvents(const PresenterInput& input);

  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }

private:
  Presenter() = default;
  gfx::Point toPoints(int x, int y) const;

  struct Sdl;
  std::unique_ptr<Sdl> sdl_;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  float scale_ = 1;
  bool fingerIsDown_ = false;
  bool open_ = true;
};

}  // namespace host
