/*
 * Shows the content at an address inside a new scene group, by one of two routes. Without an
 * engine, each open fetches over HTTP, and the reply becomes either a memory image drawn in the
 * group or an error event. With one, active_ holds the single current page, and frames, events,
 * touches and the deadline all reach the scene or owner through it. poll() has to keep running,
 * since it notices removed groups and releases what they held.
 */
#include "runtime/WebViews.h"

#include <cmath>

namespace rt {

std::string imageTypeOf(const HttpResult& reply) {
  const std::string& b = reply.body;
  if (b.size() >= 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return "png";
  if (reply.contentType.find("svg") != std::string::npos) return "svg";
  size_t start = b.find_first_not_of(" \t\r\n");
  // An XML prolog alone is not enough: "<svg" must also occur somewhere, so other XML yields "".
  if (start != std::string::npos && (b.compare(start, 4, "<svg") == 0 || b.compare(start, 5, "<?xml") == 0) &&
      b.find("<svg") != std::string::npos)
    return "svg";
  return "";
}

Obj WebViews::open(Obj parent, const WebViewDesc& desc) {
  if (engine_) return openInEngine(parent, desc);
  Obj view = scene_.group(parent);
  if (!view) return view;
  scene_.rect(view, desc.x, desc.y, desc.w, desc.h).fill(Color{0xf4, 0xf6, 0xfa, 255});
  std::string name = "mem:web-" + std::to_string(++counter_);
  pages_.emplace_back(view, name);
  auto onEvent = desc.onEvent;
  float x = desc.x, y = desc.y, w = desc.w, h = desc.h;
  http_.get(desc.url, [this, view, name, onEvent, x, y, w, h](const HttpResult& r) mutable {
    // The group may have gone while the fetch ran; then nothing is stored and the owner hears
    // nothing.
    if (!view.alive()) return;
    WebEvent e;
    std::string type = r.transportError ? "" : imageTypeOf(r);
    if (r.transportError) {
      e = WebEvent{"error", -1, r.error.empty() ? "No se pudo cargar la pagina" : r.error};
    } else if (r.status >= 400) {
      e = WebEvent{"error", int(r.status), "Error " + std::to_string(r.status) + " al cargar la pagina"};
    } else if (type.empty()) {
      e = WebEvent{"error", -2, "La pagina no es una imagen"};
    } else {
      images_.put(name, r.body, type);
      scene_.image(view, name, x, y, w, h);
      e = WebEvent{"loaded", 0, ""};
    }
    if (onEvent) onEvent(e);
  });
  return view;
}

void WebViews::closeEnginePage() {
  if (!active_) return;
  // The name is read before reset() destroys the page, which also cancels its deadline timer.
  images_.erase(active_->name);
  active_.reset();
  engine_->close();
}

void WebViews::poll() {
  if (active_ && !active_->view.alive()) closeEnginePage();
  // Pages of web views that are gone no longer need their pixels.
  for (auto it = pages_.begin(); it != pages_.end();) {
    if (!it->first.alive()) {
      images_.erase(it->second);
      it = pages_.erase(it);
    } else {
      ++it;
    }
  }
}

Obj WebViews::openInEngine(Obj parent, const WebViewDesc& desc) {
  if (active_) images_.erase(active_->name);
  active_.reset();
  Obj view = scene_.group(parent);
  if (!view) {
    // No open() follows to replace the previous page, so it is ended here.
    engine_->close();
    return view;
  }
  view.clip(desc.x, desc.y, desc.w, desc.h);
  EnginePage page;
  page.view = view;
  page.x = desc.x, page.y = desc.y;
  page.id = ++counter_;
  page.name = "mem:web-" + std::to_string(page.id);
  scene_.rect(view, desc.x, desc.y, desc.w, desc.h).fill(Color{0xf4, 0xf6, 0xfa, 255});
  // Touches inside the view are the page's; the listener sits above the page's image.
  page.touch = scene_.rect(view, desc.x, desc.y, desc.w, desc.h).noFill();
  const float x0 = desc.x, y0 = desc.y;
  page.touch.onTouch([this](const TouchEvent& e) {
    // Canvas to view points: a touch at x 120 in a view placed at x 100 arrives as 20.
    if (active_) engine_->finger(e.phase, e.x - active_->x, e.y - active_->y);
    return true;
  });
  const uint64_t id = page.id;
  active_ = std::move(page);
  // Looks the page up afresh by id at each call, so callbacks of an earlier page get null instead
  // of touching its successor.
  auto current = [this, id]() -> EnginePage* {
    return active_ && active_->id == id && active_->view.alive() ? &*active_ : nullptr;
  };
  WebPageHandlers handlers;
  handlers.onFrame = [this, current, x0, y0](int w, int h, std::string rgba) {
    EnginePage* p = current();
    // Four bytes a pixel: a 720 x 600 frame must hold exactly 1,728,000 bytes, or it is dropped.
    if (!p || w <= 0 || h <= 0 || rgba.size() != size_t(w) * size_t(h) * 4) return;
    images_.putPixels(p->name, w, h, std::move(rgba));
    // The engine's pixels are the view's points: drawn at their own size.
    if (!p->image) {
      p->image = scene_.image(p->view, p->name, x0, y0, float(w), float(h));
      // The image was added after the touch rectangle and would otherwise lie above it.
      p->touch.toFront();
      p->deadline.cancel();  // the page shows: the bound was on its first paint
    } else {
      p->image.size(float(w), float(h));
    }
    scene_.markDirty();
  };
  auto onEvent = desc.onEvent;
  handlers.onEvent = [current, onEvent](const WebEvent& e) {
    EnginePage* p = current();
    if (!p) return;
    if (e.type == "loaded" || e.type == "error") {
      p->loading = false;
      p->deadline.cancel();
    }
    // Called last, with p no longer used: the owner may open another page here, which replaces
    // active_.
    if (onEvent) onEvent(e);
  };
  engine_->open(int(std::lround(desc.w)), int(std::lround(desc.h)), zoom_, pixelRatio_, desc.url, std::move(handlers));
  if (timers_ && loadTimeoutMs_ > 0)
    active_->deadline = timers_->after(loadTimeoutMs_, [this, current, onEvent] {
      if (!current() || !current()->loading || current()->image) return;
      // The engine stops loading the page that never drew.
      engine_->close();
      // Only the load ends; active_ stays until its group goes or another page opens.
      current()->loading = false;
      if (onEvent) onEvent(WebEvent{"error", -3, "La pagina no ha respondido"});
    });
  return view;
}

}  // namespace rt
