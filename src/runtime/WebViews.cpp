#include "runtime/WebViews.h"

namespace rt {

std::string imageTypeOf(const HttpResult& reply) {
  const std::string& b = reply.body;
  if (b.size() >= 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return "png";
  if (reply.contentType.find("svg") != std::string::npos) return "svg";
  size_t start = b.find_first_not_of(" \t\r\n");
  if (start != std::string::npos && (b.compare(start, 4, "<svg") == 0 || b.compare(start, 5, "<?xml") == 0) &&
      b.find("<svg") != std::string::npos)
    return "svg";
  return "";
}

Obj WebViews::open(Obj parent, const WebViewDesc& desc) {
  // Pages of web views that are gone no longer need their pixels.
  for (auto it = pages_.begin(); it != pages_.end();) {
    if (!it->first.alive()) {
      images_.erase(it->second);
      it = pages_.erase(it);
    } else {
      ++it;
    }
  }
  Obj view = scene_.group(parent);
  if (!view) return view;
  scene_.rect(view, desc.x, desc.y, desc.w, desc.h).fill(Color{0xf4, 0xf6, 0xfa, 255});
  std::string name = "mem:web-" + std::to_string(++counter_);
  pages_.emplace_back(view, name);
  loaded_.push_back(desc.url);
  auto onEvent = desc.onEvent;
  float x = desc.x, y = desc.y, w = desc.w, h = desc.h;
  http_.get(desc.url, [this, view, name, onEvent, x, y, w, h](const HttpResult& r) mutable {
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

}  // namespace rt
