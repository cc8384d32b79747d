#pragma once
// The desktop face of the app: SDL2 input and drawing, in a window or headless.
// Window mode: a resizable window (405 x 720 by default) showing the 720 x 1280
// canvas letterboxed, the screen's background filling the rest; on a phone's
// display (taller than wide, at most kPhoneInches across, or when asked) a full
// screen window in portrait, the canvas across its width. One touch at a time is
// the finger, in canvas points: the left mouse button or the first finger on a
// touch screen (a second finger while one is down is ignored, and the mouse
// events SDL makes from a finger are dropped, so no touch arrives twice). While
// a text field has the focus SDL's text input is on, told where the field is; on
// a phone the canvas moves up to keep the field above the on-screen keyboard.
// Drawn by SDL's software renderer when OpenGL would be a software rasteriser. Headless (asked for, or no
// DISPLAY nor WAYLAND_DISPLAY, or no window could be opened): SDL's dummy video
// driver, nothing presented. Screenshots render on a software surface of the
// canvas at `screenshotScale` (720 x 1280 at 1), in both modes, so the same frame
// gives the same PNG bytes every run. Both draw at the target's own pixel size
// (SdlRenderer::setScale), never scaled afterwards by SDL.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "runtime/DrawList.h"
#include "runtime/Frontend.h"
#include "runtime/MemoryImages.h"
#include "runtime/Result.h"
#include "runtime/backend/AssetsDir.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;

namespace rt {

class SdlFonts;
class SdlRenderer;

struct SdlFrontendOptions {
  bool headless = false;
  int windowWidth = 405, windowHeight = 720;
  // The fonts the scene measured with; absent: the frontend opens its own from
  // `assetsDir`.
  SdlFonts* fonts = nullptr;
  std::string assetsDir = defaultAssetsDir();
  const MemoryImages* images = nullptr;
  // Pixels per canvas point of a screenshot: 0.5625 gives the default window's 405 x 720.
  float screenshotScale = 1;
  // Opens the window at the first wait for input of kIdleOpenMs or more rather
  // than at once: SDL's video set-up (the display connection, tens of
  // milliseconds) then runs while the first screen's timers wait, not before
  // them. Until then frames are kept, not shown, and there is no input.
  bool openWindowWhenIdle = false;
  // A phone's screen whatever the display says.
  bool phone = false;
};

// Whether a display of that many pixels and that diagonal density (0: unknown)
// is a phone's: taller than wide and at most kPhoneInches across.
inline constexpr float kPhoneInches = 7.5f;
bool phoneDisplay(int width, int height, float diagonalDpi);

class SdlFrontend : public Frontend {
 public:
  static constexpr int kCanvasWidth = 720, kCanvasHeight = 1280;
  static constexpr int kIdleOpenMs = 50;

  // A failure with the reason when SDL cannot start at all.
  static Result<std::unique_ptr<SdlFrontend>> create(const SdlFrontendOptions& options);
  ~SdlFrontend() override;
  SdlFrontend(const SdlFrontend&) = delete;
  SdlFrontend& operator=(const SdlFrontend&) = delete;

  void pollInput(const std::function<void(const InputEvent&)>& sink) override;
  void present(const DrawList& frame) override;
  bool screenshot(const DrawList& frame, const std::string& path) override;
  void waitInput(int ms) override;
  void setKeyboard(const std::optional<KeyboardRequest>& field) override;
  // Window: made on the window's renderer; not yet while the window is to be
  // opened. Headless: nothing is presented, so there is nothing to make.
  bool warm(const DrawCommand& c) override;
  // Pushes SDL_FINGER* events, and for the first finger the mouse copies SDL
  // makes of them, onto SDL's queue, as a touch screen would.
  bool feedFinger(Phase phase, int finger, float x, float y) override;
  // Window: an SDL user event ends SDL's wait. Headless: a condition variable.
  // Either way the wake is noted, so one that comes while the window opens is
  // not lost.
  void wake() override;
  // Asks the loop to end at its next turn, as closing the window does; may be
  // called from any thread (a quit signal's).
  void requestQuit();

  bool headless() const { return window_ == nullptr && !windowPending_; }
  // The window's drawable size in pixels (the size asked for while the window
  // is still to be opened); absent when headless.
  std::optional<std::pair<int, int>> windowPixelSize() const;
  SDL_Window* window() const { return window_; }
  // Renders a frame onto the software surface without saving it; false when
  // there is no surface.
  bool renderSoftware(const DrawList& frame);
  // The name of the renderer drawing the window ("software", "opengl", ...);
  // empty when headless.
  std::string windowRendererName() const;
  // Whether an OpenGL GL_RENDERER string names a software rasteriser.
  static bool softwareRasteriser(const std::string& glRenderer);
  // Asset files the window's renderer has decoded so far.
  size_t windowDecodedAssets() const;
  bool phone() const { return phone_; }
  // The keyboard asked for (its kind is kept: SDL 2 has no way to ask for the
  // numeric keys) and how far the canvas is moved up for it, in canvas points.
  const std::optional<KeyboardRequest>& keyboard() const { return keyboard_; }
  float lift() const { return lift_; }
  // The share of a phone's screen height that its on-screen keyboard covers.
  static constexpr float kKeyboardShare = 0.4f;

 private:
  SdlFrontend() = default;
  Result<> start(const SdlFrontendOptions& options);
  bool openWindow(const SdlFrontendOptions& options);
  void openPendingWindow();
  void renderWindow(const DrawList& frame);
  // Tells the fonts which of them the frame shows, so that they stay open.
  void noteShownFonts(const DrawList& frame);
  bool canvasReady();
  // The canvas's place in the window's pixels, before the lift; the scale is
  // pixels per canvas point.
  SDL_Rect canvasPixels(float& scale) const;
  void applyKeyboard();
  // A finger's place in canvas points, from SDL's fraction of the canvas.
  std::pair<float, float> fingerToCanvas(float fx, float fy) const;
  void touchEvent(Phase phase, float x, float y, const std::function<void(const InputEvent&)>& sink);

  bool videoStarted_ = false;
  bool windowPending_ = false;
  SdlFrontendOptions windowOptions_;        // while the window is pending
  std::atomic<bool> windowEvents_ = false;  // wake() may push SDL events
  std::unique_ptr<SdlFonts> ownFonts_;
  SdlFonts* fonts_ = nullptr;
  const MemoryImages* images_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* windowRenderer_ = nullptr;
  std::unique_ptr<SdlRenderer> windowDraw_;
  SDL_Surface* canvas_ = nullptr;
  float shotScale_ = 1;
  SDL_Renderer* canvasRenderer_ = nullptr;
  std::unique_ptr<SdlRenderer> canvasDraw_;
  DrawList lastFrame_;  // drawn again when the window is exposed or resized
  enum class Pointer { None, Mouse, Finger };
  Pointer pointer_ = Pointer::None;  // what is touching now
  int64_t touchId_ = 0, fingerId_ = 0;
  bool phone_ = false;
  std::optional<KeyboardRequest> keyboard_;
  float lift_ = 0;
  float touchLift_ = 0;   // the lift when the present touch began
  std::mutex wakeMutex_;  // headless waits; a wake is noted here in every mode
  std::condition_variable wakeCv_;
  bool woken_ = false;
  std::atomic<bool> quitRequested_{false};
};

}  // namespace rt
