#pragma once
// A browser engine behind the web views: it loads an address into a view of a
// given size, sends the view's pixels whenever they change from the page's first
// paint on, reports page events ("painted" at the first paint, "loaded" at the
// load's end, "error" with a short Spanish message, others only to be logged),
// and takes the finger. It shows one page at a time: opening another replaces it,
// and close() ends the page and whatever the engine holds for it. Its handlers run
// on the loop thread; those of a page that was replaced or closed never run.
#include <functional>
#include <string>

#include "runtime/Touch.h"

namespace rt {

struct WebEvent {
  std::string type;     // "loaded", "error" or another page event
  int errorCode = 0;    // set on "error"
  std::string message;  // set on "error"
};

struct WebPageHandlers {
  // The view's pixels, straight-alpha RGBA, row by row.
  std::function<void(int width, int height, std::string rgba)> onFrame;
  std::function<void(const WebEvent&)> onEvent;
};

class WebEngine {
 public:
  virtual ~WebEngine() = default;
  // A view of `width` x `height` points; `zoom` points per device pixel, and
  // `pixelRatio` device pixels per CSS pixel (the page's devicePixelRatio).
  virtual void open(int width, int height, double zoom, double pixelRatio, const std::string& url,
                    WebPageHandlers handlers) = 0;
  // The finger on the view, in view points.
  virtual void finger(Phase phase, float x, float y) = 0;
  virtual void close() = 0;
};

}  // namespace rt
