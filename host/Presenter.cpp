/*
 * Opens an SDL2 window through a function table loaded with dlopen on first use, and turns SDL
 * events into PresenterInput callbacks in window points. loadSdl resolves the listed functions
 * once per process. open() must succeed before sdl() is used, because sdl() dereferences the table
 * without checking. present() uploads a whole ARGB frame into a streaming texture and shows it.
 * pollEvents drains the event queue and keeps the finger-down and window-open state across calls.
 */
#include "Presenter.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cmath>

#include <fmt/format.h>

#include "ui/Device.h"

namespace host {
namespace {

// An arrow key with a modifier turns the device: up upright, down upside down, left and
// right to landscape that way.
void turnDevice(SDL_Keycode k) {
  using O = ui::InterfaceOrientation;
  switch (k) {
    case SDLK_UP: ui::Device::current().setOrientation(O::Portrait); break;
    case SDLK_DOWN: ui::Device::current().setOrientation(O::PortraitUpsideDown); break;
    case SDLK_LEFT: ui::Device::current().setOrientation(O::LandscapeLeft); break;
    case SDLK_RIGHT: ui::Device::current().setOrientation(O::LandscapeRight); break;
    default: break;
  }
}

// SDL2 is opened at run time when a window is asked for: linked in, it maps some thirty
// libraries (audio, Wayland, X11) into every start, headless runs and tests included.
struct SdlApi {
// This is the single list of SDL functions used. It is expanded once to declare a typed pointer
// per function and once to resolve each one by name, so a name added here gets both.
#define TALUNO_SDL_FUNCTIONS(X)                                                                                    \
  X(SDL_SetHint) X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_GetError) X(SDL_CreateWindow) X(SDL_DestroyWindow) \
  X(SDL_CreateRenderer) X(SDL_DestroyRenderer) X(SDL_CreateTexture) X(SDL_DestroyTexture) X(SDL_UpdateTexture)      \
  X(SDL_RenderClear) X(SDL_RenderCopy) X(SDL_RenderPresent) X(SDL_StartTextInput) X(SDL_StopTextInput)             \
  X(SDL_PollEvent) X(SDL_GetMouseState)
#define TALUNO_SDL_POINTER(name) decltype(&::name) name = nullptr;
  TALUNO_SDL_FUNCTIONS(TALUNO_SDL_POINTER)
#undef TALUNO_SDL_POINTER
};

// The table once loaded, or null with the reason in `error`. The library stays mapped for
// the life of the process, as SDL expects.
const SdlApi* loadSdl(std::string* error) {
  static SdlApi api;
  static std::string failure;
  // The lambda runs once. A failure is cached as well, so later calls report the same reason
  // without trying dlopen again.
  static const bool loaded = [] {
    void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      failure = fmt::format("cannot load SDL2: {}", why ? why : "unknown error");
      return false;
    }
// Any missing symbol fails the whole load. The partly filled table stays unreachable because null
// is returned.
#define TALUNO_SDL_RESOLVE(name)                                                 \
  api.name = reinterpret_cast<decltype(api.name)>(dlsym(lib, #name));            \
  if (!api.name) {                                                               \
    failure = fmt::format("cannot load SDL2: {} is missing", #name);             \
    return false;                                                                \
  }
    TALUNO_SDL_FUNCTIONS(TALUNO_SDL_RESOLVE)
#undef TALUNO_SDL_RESOLVE
    return true;
  }();
  if (!loaded && error) *error = failure;
  return loaded ? &api : nullptr;
}

const SdlApi& sdl() { return *loadSdl(nullptr); }   // only once a Presenter exists

}  // namespace

struct Presenter::Sdl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  // Releases in reverse order of creation and always quits the video subsystem, which open()
  // started before this object existed. A failed open tears down a half-built Sdl here when p goes
  // out of scope.
  ~Sdl() {
    if (texture) sdl().SDL_DestroyTexture(texture);
    if (renderer) sdl().SDL_DestroyRenderer(renderer);
    if (window) sdl().SDL_DestroyWindow(window);
    sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

std::unique_ptr<Presenter> Presenter::open(const std::string& title, float width, float height, float scale,
                                           std::string* error) {
  if (!loadSdl(error)) return nullptr;
  auto fail = [&](const char* what) -> std::unique_ptr<Presenter> {
    if (error) *error = fmt::format("{}: {}", what, sdl().SDL_GetError());
    return nullptr;
  };
  // The window shows 1:1 pixels; keep SDL from scaling behind our back.
  sdl().SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
  if (sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
  std::unique_ptr<Presenter> p(new Presenter());
  p->sdl_ = std::make_unique<Sdl>();
  p->scale_ = scale;
  // Example: 320 x 568 points at scale 2 give a 640 x 1136 window, and scale 1.5 gives 480 x 852.
  p->pixelWidth_ = int(std::lround(width * scale));
  p->pixelHeight_ = int(std::lround(height * scale));
  auto& s = *p->sdl_;
  s.window = sdl().SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, p->pixelWidth_,
                              p->pixelHeight_, SDL_WINDOW_SHOWN);
  if (!s.window) return fail("cannot open the window");
  // Asks for a vsync renderer first and falls back to a software renderer.
  s.renderer = sdl().SDL_CreateRenderer(s.window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!s.renderer) s.renderer = sdl().SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  if (!s.renderer) return fail("cannot create a renderer");
  // Cairo's ARGB32 is SDL's ARGB8888 on a little-endian machine: no conversion needed.
  s.texture = sdl().SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, p->pixelWidth_,
                                p->pixelHeight_);
  if (!s.texture) return fail("cannot create the screen texture");
  // Starting text input makes typed characters arrive as SDL_TEXTINPUT; the destructor stops it.
  sdl().SDL_StartTextInput();
  return p;
}

Presenter::~Presenter() {
  if (sdl_) sdl().SDL_StopTextInput();
}

void Presenter::present(const unsigned char* pixels, int stride) {
  // The pixels must fill the whole pixelWidth x pixelHeight texture. Null rects copy it over the
  // full window, which is the same size.
  sdl().SDL_UpdateTexture(sdl_->texture, nullptr, pixels, stride);
  sdl().SDL_RenderClear(sdl_->renderer);
  sdl().SDL_RenderCopy(sdl_->renderer, sdl_->texture, nullptr, nullptr);
  sdl().SDL_RenderPresent(sdl_->renderer);
}

// Window pixels divided by scale: at scale 2, pixel (100, 50) is point (50, 25).
gfx::Point Presenter::toPoints(int x, int y) const { return {float(x) / scale_, float(y) / scale_}; }

// open_ never returns to true, so after a quit or close every later call returns false.
bool Presenter::pollEvents(const PresenterInput& in) {
  SDL_Event e;
  while (sdl().SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open_ = false;
        if (in.quit) in.quit();
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Only the left button acts as a finger, and a second press without a release is ignored,
        // so fingerDown never fires twice in a row. Motion is forwarded only while the finger is
        // down.
        if (e.button.button == SDL_BUTTON_LEFT && !fingerIsDown_) {
          fingerIsDown_ = true;
          if (in.fingerDown) in.fingerDown(toPoints(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        if (fingerIsDown_ && in.fingerMove) in.fingerMove(toPoints(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && fingerIsDown_) {
          fingerIsDown_ = false;
          if (in.fingerUp) in.fingerUp(toPoints(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        sdl().SDL_GetMouseState(&mx, &my);
        // One notch scrolls 40 points; wheel up shows what is above (content moves down).
        float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? 1.f : -1.f;
        // Unflipped, one notch with y = 1 gives dy = -40, and x = 1 gives dx = 40; a flipped wheel
        // reverses both.
        if (in.wheel) in.wheel(toPoints(mx, my), sign * -float(e.wheel.x) * 40.f, sign * float(e.wheel.y) * 40.f);
        break;
      }
      case SDL_TEXTINPUT:
        if (in.text) in.text(e.text.text);
        break;
      case SDL_KEYDOWN: {
        SDL_Keycode k = e.key.keysym.sym;
        if (!in.key) break;
        // Return, keypad Enter, Backspace and Tab are checked first, so Ctrl+Return still sends
        // Return. Any other key only turns the device, and only when Ctrl, Alt or GUI is held.
        if (k == SDLK_RETURN || k == SDLK_KP_ENTER) in.key(Key::Return);
        else if (k == SDLK_BACKSPACE) in.key(Key::Backspace);
        else if (k == SDLK_TAB) in.key(Key::Tab);
        else if (e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) turnDevice(k);
        break;
      }
      case SDL_WINDOWEVENT:
        // Closing the window ends the loop the same way as SDL_QUIT.
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          open_ = false;
          if (in.quit) in.quit();
        }
        break;
      default: break;
    }
  }
  return open_;
}

}  // namespace host
