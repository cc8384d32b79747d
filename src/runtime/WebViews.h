#pragma once
// Web views: a rectangle that shows the page at an address and reports page events
// and load errors to its owner. With a browser engine (the desktop) the engine
// draws the page from its first paint on ("painted") and takes the finger inside
// the rectangle; one page is shown at a time, and the engine is closed at the
// first turn after the view's group is removed. Without one (the test doubles) the address is fetched through the HTTP
// client and shown when the reply is an image (PNG or SVG). The page is drawn as
// an image object inside the group the owner gives, so it goes with that group.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Http.h"
#include "runtime/MemoryImages.h"
#include "runtime/Scene.h"
#include "runtime/Timers.h"
#include "runtime/WebEngine.h"

namespace rt {

struct WebViewDesc {
  float x = 0, y = 0, w = 720, h = 600;
  std::string url;
  std::function<void(const WebEvent&)> onEvent;
};

class WebViews {
 public:
  WebViews(Scene& scene, Http& http, MemoryImages& images) : scene_(scene), http_(http), images_(images) {}
  // Pages drawn by `engine`, zoomed by `zoom` (canvas points per device pixel),
  // `pixelRatio` device pixels to the page's CSS pixel. A page that has not drawn
  // its first frame after `loadTimeoutMs` is closed and reported as an error, so a
  // server that never answers cannot leave it blank for good; once drawn, its
  // slow images or fonts come when they come.
  WebViews(Scene& scene, Http& http, MemoryImages& images, WebEngine& engine, double zoom, double pixelRatio,
           Timers& timers, int64_t loadTimeoutMs)
      : scene_(scene),
        http_(http),
        images_(images),
        engine_(&engine),
        zoom_(zoom),
        pixelRatio_(pixelRatio),
        timers_(&timers),
        loadTimeoutMs_(loadTimeoutMs) {}
  // Opens a web view inside `parent`; returns the group that holds it.
  Obj open(Obj parent, const WebViewDesc& desc);
  // Once a turn: closes the engine's page when its view is gone, and drops the
  // pixels of every page whose view is gone.
  void poll();
  // True while the engine loads a page (the loop keeps a virtual clock to real time).
  bool loading() const { return active_ && active_->loading; }

 private:
  struct EnginePage {
    Obj view, touch, image;
    std::string name;  // memory image of its pixels
    float x = 0, y = 0;
    uint64_t id = 0;
    bool loading = true;
    Timer deadline;  // ends a load that shows nothing for too long
  };
  Obj openInEngine(Obj parent, const WebViewDesc& desc);
  void closeEnginePage();

  Scene& scene_;
  Http& http_;
  MemoryImages& images_;
  uint64_t counter_ = 0;
  std::vector<std::pair<Obj, std::string>> pages_;  // view group, memory image name
  WebEngine* engine_ = nullptr;
  double zoom_ = 1;
  double pixelRatio_ = 1;
  Timers* timers_ = nullptr;
  int64_t loadTimeoutMs_ = 0;
  std::optional<EnginePage> active_;
};

// "png", "svg" or "" by the reply's leading bytes and content type.
std::string imageTypeOf(const HttpResult& reply);

}  // namespace rt
