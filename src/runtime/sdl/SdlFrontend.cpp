#include "runtime/sdl/SdlFrontend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdlib>

#include "runtime/desktop/BackendLog.h"
#include "runtime/sdl/SdlFonts.h"
#include "runtime/sdl/SdlRenderer.h"

namespace rt {

namespace {
bool displayPresent() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

bool startVideo() { return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
}  // namespace

std::unique_ptr<SdlFrontend> SdlFrontend::create(const SdlFrontendOptions& options, std::string& error) {
  std::unique_ptr<SdlFrontend> f(new SdlFrontend());
  if (!f->start(options, error)) return nullptr;
  return f;
}

bool SdlFrontend::start(const SdlFrontendOptions& options, std::string& error) {
  images_ = options.images;
  if (options.fonts) {
    fonts_ = options.fonts;
  } else {
    ownFonts_ = std::make_unique<SdlFonts>(options.assetsDir);
    fonts_ = ownFonts_.get();
  }

  bool wantWindow = !options.headless && displayPresent();
  // Unset, SDL probes X11 and Wayland and complains when there is neither.
  if (!wantWindow) setenv("SDL_VIDEODRIVER", "dummy", 1);
  videoStarted_ = startVideo();
  if (videoStarted_ && wantWindow && !openWindow(options)) {
    backendLog(std::string("frontend: no window (") + SDL_GetError() + "), running headless");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    videoStarted_ = startVideo();
  } else if (!videoStarted_ && wantWindow) {
    backendLog(std::string("frontend: no video (") + SDL_GetError() + "), running headless");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    videoStarted_ = startVideo();
  }
  if (!videoStarted_) {
    error = std::string("SDL video: ") + SDL_GetError();
    return false;
  }
  // Text input is on by default in SDL on the desktop; it follows the focus here.
  SDL_StopTextInput();

  canvas_ = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_RGB888);
  canvasRenderer_ = canvas_ ? SDL_CreateSoftwareRenderer(canvas_) : nullptr;
  if (!canvasRenderer_) {
    error = std::string("software renderer: ") + SDL_GetError();
    return false;
  }
  canvasDraw_ = std::make_unique<SdlRenderer>(canvasRenderer_, *fonts_, images_);
  return true;
}

bool SdlFrontend::openWindow(const SdlFrontendOptions& options) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  window_ = SDL_CreateWindow("Zelvo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.windowWidth,
                             options.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return false;
  windowRenderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!windowRenderer_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_RenderSetLogicalSize(windowRenderer_, kCanvasWidth, kCanvasHeight);
  windowDraw_ = std::make_unique<SdlRenderer>(windowRenderer_, *fonts_, images_);
  return true;
}

SdlFrontend::~SdlFrontend() {
  // Textures go before their renderers, renderers before their targets.
  windowDraw_.reset();
  canvasDraw_.reset();
  if (windowRenderer_) SDL_DestroyRenderer(windowRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (canvasRenderer_) SDL_DestroyRenderer(canvasRenderer_);
  if (canvas_) SDL_FreeSurface(canvas_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::optional<std::pair<int, int>> SdlFrontend::windowPixelSize() const {
  if (!windowRenderer_) return std::nullopt;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(windowRenderer_, &w, &h) != 0) return std::nullopt;
  return std::make_pair(w, h);
}

void SdlFrontend::pollInput(const std::function<void(const InputEvent&)>& sink) {
  bool redraw = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    InputEvent in;
    switch (e.type) {
      case SDL_QUIT:
        in.type = InputEvent::Type::Quit;
        sink(in);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) redraw = true;
        break;
      // With a logical size set, SDL has already mapped these to canvas points.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
        mouseDown_ = true;
        in.phase = Phase::Began;
        in.x = float(e.button.x), in.y = float(e.button.y);
        sink(in);
        break;
      case SDL_MOUSEMOTION:
        if (!mouseDown_) break;
        in.phase = Phase::Moved;
        in.x = float(e.motion.x), in.y = float(e.motion.y);
        sink(in);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        in.phase = Phase::Ended;
        in.x = float(e.button.x), in.y = float(e.button.y);
        sink(in);
        break;
      case SDL_TEXTINPUT:
        if (!textInput_) break;
        in.type = InputEvent::Type::Text;
        in.text = e.text.text;
        sink(in);
        break;
      case SDL_KEYDOWN:
        if (!textInput_ || e.key.keysym.sym != SDLK_BACKSPACE) break;
        in.type = InputEvent::Type::Backspace;
        sink(in);
        break;
      default: break;
    }
  }
  if (redraw && window_) renderWindow(lastFrame_);
}

void SdlFrontend::renderWindow(const DrawList& frame) {
  SDL_SetRenderDrawColor(windowRenderer_, 0, 0, 0, 255);
  SDL_RenderClear(windowRenderer_);
  windowDraw_->draw(frame);
  SDL_RenderPresent(windowRenderer_);
}

void SdlFrontend::present(const DrawList& frame) {
  if (!window_) return;  // headless: nobody looks
  lastFrame_ = frame;
  renderWindow(lastFrame_);
}

void SdlFrontend::renderSoftware(const DrawList& frame) {
  // Screens open with a full-canvas background: clearing first would write
  // every pixel twice.
  if (frame.empty() || !canvasDraw_->covers(frame.front(), kCanvasWidth, kCanvasHeight)) {
    SDL_SetRenderDrawColor(canvasRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(canvasRenderer_);
  }
  canvasDraw_->draw(frame);
  SDL_RenderFlush(canvasRenderer_);
}

bool SdlFrontend::screenshot(const DrawList& frame, const std::string& path) {
  renderSoftware(frame);
  if (IMG_SavePNG(canvas_, path.c_str()) != 0) {
    backendLog("frontend: cannot write " + path + ": " + IMG_GetError());
    return false;
  }
  return true;
}

void SdlFrontend::waitInput(int ms) {
  if (ms <= 0) return;
  if (window_) {
    SDL_WaitEventTimeout(nullptr, ms);
    return;
  }
  std::unique_lock lock(wakeMutex_);
  wakeCv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return woken_; });
  woken_ = false;
}

void SdlFrontend::wake() {
  if (window_) {
    // SDL's event queue is safe to push to from any thread; pollInput drops it.
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
    return;
  }
  {
    std::lock_guard lock(wakeMutex_);
    woken_ = true;
  }
  wakeCv_.notify_one();
}

void SdlFrontend::setTextInput(bool on) {
  if (on == textInput_) return;
  textInput_ = on;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

}  // namespace rt
