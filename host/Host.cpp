/*
 * Runs the application either in an SDL window on the real clock or headless on a manual clock.
 * run() parses the command line, and runApplication() then picks a mode and calls
 * configurePlatform() before the delegate launches. It takes the key window and hands it to
 * runScript(). In a window, WindowLoop drives events, run-loop passes and redraws, and the
 * script's time steps go through its advance and idle. Headless, the script uses manual clocking,
 * and without a script the run loop is drained once. After a successful launch with a key window,
 * both paths end by calling the delegate's applicationWillTerminate.
 */
#include "Host.h"

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "BuildConfig.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/MemoryPolicy.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "gfx/Image.h"
#include "gfx/Text.h"
#include "gfx/Surface.h"
#include "host/OpenedAddresses.h"
#include "host/Presenter.h"
#include "host/Script.h"
#include "host/ScriptRunner.h"
#include "ui/Application.h"
#include "ui/Device.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace host {
namespace {

// A display counts only when DISPLAY or WAYLAND_DISPLAY is set and non-empty.
// SDL_VIDEODRIVER=dummy overrides both, so a run under the dummy driver is headless even with a
// display set.
bool hasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::string(driver) == "dummy") return false;
  return (x && *x) || (w && *w);
}

// Shows the window on the real clock: input, run-loop passes and redraws, ~60 times a second.
class WindowLoop {
public:
  // The surface is sized from the presenter's pixel size, which is already points times scale,
  // rounded. The input lambdas capture this, so the loop must stay in place while pollEvents may
  // call them.
  WindowLoop(Presenter& presenter, std::shared_ptr<ui::Window> window, float scale)
      : presenter_(presenter), window_(std::move(window)),
        surface_(presenter.pixelWidth(), presenter.pixelHeight()) {
    window_->setScale(scale);
    input_.fingerDown = [this](gfx::Point p) { window_->touchDown(p); };
    input_.fingerMove = [this](gfx::Point p) { window_->touchMoved(p); };
    input_.fingerUp = [this](gfx::Point p) { window_->touchUp(p); };
    input_.wheel = [this](gfx::Point p, float dx, float dy) { window_->scrollWheel(p, dx, dy); };
    input_.text = [this](const std::string& t) { window_->typeText(t); };
    input_.key = [this](Key k) {
      // Any key other than Return and Tab maps to Backspace, which covers the three host keys.
      window_->key(k == Key::Return ? ui::Key::Return : k == Key::Tab ? ui::Key::Tab : ui::Key::Backspace);
    };
  }

  // One pass: drain queued events, run one main run-loop pass given 1/120 s, and present only when
  // render reports new pixels. The open state comes from pollEvents, so the pass in which the
  // window closes still runs and renders before false is returned.
  bool frame() {
    bool open = presenter_.pollEvents(input_);
    base::RunLoop::main().runOnce(1.0 / 120);
    if (window_->render(surface_)) presenter_.present(surface_.data(), surface_.stride());
    return open;
  }

  // Runs frames until the run loop's time reaches now + seconds. The do/while gives at least one
  // frame even for 0 s, and a closed window ends it early.
  void advance(double seconds) {
    auto& loop = base::RunLoop::main();
    double end = loop.now() + seconds;
    do {
      if (!frame()) return;
    } while (loop.now() < end);
  }

  // Returns true when the run loop went idle within the timeout or the window closed, and false
  // only when the time ran out. For example, idle(5) returns false after about 5 s of frames that
  // never went idle.
  bool idle(double timeout) {
    auto& loop = base::RunLoop::main();
    double end = loop.now() + timeout;
    while (loop.now() < end) {
      if (!frame()) return true;
      if (loop.runUntilIdle(0.001)) return true;
    }
    return false;
  }

  void runUntilClosed() {
    while (frame()) {}
  }

private:
  Presenter& presenter_;
  std::shared_ptr<ui::Window> window_;
  gfx::Surface surface_;
  PresenterInput input_;
};

// Returns 0 when no script is given. quit, when given, receives the runner's quit request even if
// the script failed. A failure prints the runner's error to stderr and returns 1.
int runScript(const Options& options, const std::shared_ptr<ui::Window>& window, ScriptRunner::Clocking clocking,
              bool* quit) {
  if (options.scriptPath.empty()) return 0;
  Script script = readScriptFile(options.scriptPath);
  ScriptRunner runner(window, options.scale, std::move(clocking));
  bool ok = runner.run(script);
  if (quit) *quit = runner.quitRequested();
  if (!ok) {
    std::fprintf(stderr, "taluno: script %s:\n%s\n", options.scriptPath.c_str(), runner.error().c_str());
    return 1;
  }
  return 0;
}

}  // namespace

void configurePlatform(const Options& options, bool manualClock) {
  // Decoded pictures come and go on several workers: each is mapped on its own, so memory
  // given back is given back to the system.
  base::keepLargeBlocksMapped();
  if (!options.home.empty()) base::paths::setHome(options.home);
  auto& screen = ui::Screen::main();
  screen.setTall(options.screen == Options::Screen::Tall);
  screen.setScale(2);   // the device's; the window's own scale is --scale
  auto& device = ui::Device::current();
  device.setSystemVersion(options.systemVersion);
  device.setUserInterfaceIdiom(options.idiom == Options::Idiom::Pad ? ui::UserInterfaceIdiom::Pad
                                                                    : ui::UserInterfaceIdiom::Phone);
  device.setOrientation(ui::InterfaceOrientation::Portrait);   // every run starts held upright
  gfx::Image::setResourceDirectory(config::kResourceDir);
  gfx::Image::setScreenScale(2);
  // Headless runs give the main run loop a ManualClock; windowed runs leave its clock as it is.
  if (manualClock) base::RunLoop::main().setClock(std::make_shared<base::ManualClock>());
  installOpenURLHandler(!manualClock);   // a notice only in a window
}

// Headless is chosen by flag, by having no display, or by the window failing to open; that last
// fallback is only logged. configurePlatform must follow this choice because the clock depends on
// it, and must precede launch, which runs the delegate.
int runApplication(const Options& options, const DelegateFactory& makeDelegate) {
  bool headless = options.headless || !hasDisplay();
  std::unique_ptr<Presenter> presenter;
  if (!headless) {
    std::string error;
    presenter = Presenter::open("taluno", Options::kWidth, options.height(), options.scale, &error);
    if (!presenter) {
      base::log("taluno: {}; running headless", error);
      headless = true;
    }
  }
  configurePlatform(options, headless);

  auto& app = ui::Application::shared();
  app.setDelegate(makeDelegate(options));
  if (!app.launch()) {
    std::fprintf(stderr, "taluno: the application did not finish launching\n");
    return 1;
  }
  auto window = app.keyWindow();
  if (!window) {
    std::fprintf(stderr, "taluno: the application made no key window\n");
    return 1;
  }
  // This is set here as well because the headless path builds no WindowLoop, and WindowLoop is the
  // other place that sets the scale.
  window->setScale(options.scale);

  int status = 0;
  if (headless) {
    status = runScript(options, window, ScriptRunner::manualClocking(), nullptr);
    // Without a script, a headless run drains the run loop once and then finishes.
    if (options.scriptPath.empty()) base::RunLoop::main().runUntilIdle();
  } else {
    WindowLoop loop(*presenter, window, options.scale);
    bool quit = false;
    // The script's waits become windowed frames through advance, and its idles go through idle.
    // Both lambdas capture loop by reference, and it lives until this block ends.
    status = runScript(options, window,
                       {[&](double s) { loop.advance(s); }, [&](double t) { return loop.idle(t); }}, &quit);
    // With no script, runScript returns 0 and quit stays false, so the window simply runs until it
    // is closed.
    if (!quit && status == 0) loop.runUntilClosed();
  }
  if (auto d = app.delegate()) d->applicationWillTerminate(app);
  return status;
}

int run(int argc, const char* const* argv, const DelegateFactory& makeDelegate) {
  OptionsResult parsed = parseOptions(argc, argv);
  if (parsed.exit) {
    std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    // Help output goes to stdout when the parser's code is 0; otherwise the output goes to stderr
    // and the code becomes 2.
    return parsed.exitCode == 0 ? 0 : 2;
  }
  const int status = runApplication(parsed.options, makeDelegate);
  // This runs after the application returns, on every path that got past option parsing.
  gfx::finishTextPreparation();
  return status;
}

}  // namespace host
