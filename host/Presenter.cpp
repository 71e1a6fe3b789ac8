#include "Presenter.h"

#include <SDL.h>

#include <cmath>

#include <fmt/format.h>

namespace host {

struct Presenter::Sdl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  ~Sdl() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

std::unique_ptr<Presenter> Presenter::open(const std::string& title, float width, float height, float scale,
                                           std::string* error) {
  auto fail = [&](const char* what) -> std::unique_ptr<Presenter> {
    if (error) *error = fmt::format("{}: {}", what, SDL_GetError());
    return nullptr;
  };
  // The window shows 1:1 pixels; keep SDL from scaling behind our back.
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
  std::unique_ptr<Presenter> p(new Presenter());
  p->sdl_ = std::make_unique<Sdl>();
  p->scale_ = scale;
  p->pixelWidth_ = int(std::lround(width * scale));
  p->pixelHeight_ = int(std::lround(height * scale));
  auto& s = *p->sdl_;
  s.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, p->pixelWidth_,
                              p->pixelHeight_, SDL_WINDOW_SHOWN);
  if (!s.window) return fail("cannot open the window");
  s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  if (!s.renderer) return fail("cannot create a renderer");
  // Cairo's ARGB32 is SDL's ARGB8888 on a little-endian machine: no conversion needed.
  s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, p->pixelWidth_,
                                p->pixelHeight_);
  if (!s.texture) return fail("cannot create the screen texture");
  SDL_StartTextInput();
  return p;
}

Presenter::~Presenter() {
  if (sdl_) SDL_StopTextInput();
}

void Presenter::present(const unsigned char* pixels, int stride) {
  SDL_UpdateTexture(sdl_->texture, nullptr, pixels, stride);
  SDL_RenderClear(sdl_->renderer);
  SDL_RenderCopy(sdl_->renderer, sdl_->texture, nullptr, nullptr);
  SDL_RenderPresent(sdl_->renderer);
}

gfx::Point Presenter::toPoints(int x, int y) const { return {float(x) / scale_, float(y) / scale_}; }

bool Presenter::pollEvents(const PresenterInput& in) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open_ = false;
        if (in.quit) in.quit();
        break;
      case SDL_MOUSEBUTTONDOWN:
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
        SDL_GetMouseState(&mx, &my);
        // One notch scrolls 40 points; wheel up shows what is above (content moves down).
        float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? 1.f : -1.f;
        if (in.wheel) in.wheel(toPoints(mx, my), sign * -float(e.wheel.x) * 40.f, sign * float(e.wheel.y) * 40.f);
        break;
      }
      case SDL_TEXTINPUT:
        if (in.text) in.text(e.text.text);
        break;
      case SDL_KEYDOWN: {
        SDL_Keycode k = e.key.keysym.sym;
        if (!in.key) break;
        if (k == SDLK_RETURN || k == SDLK_KP_ENTER) in.key(Key::Return);
        else if (k == SDLK_BACKSPACE) in.key(Key::Backspace);
        else if (k == SDLK_TAB) in.key(Key::Tab);
        break;
      }
      case SDL_WINDOWEVENT:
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
