#pragma once
// Web views: a rectangle that loads an address through the HTTP client and shows
// the reply when it is an image (PNG or SVG), reporting page events and load
// errors to its owner. The page is drawn as an image object inside the group the
// owner gives, so it goes with that group's removal.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Http.h"
#include "runtime/MemoryImages.h"
#include "runtime/Scene.h"

namespace rt {

struct WebEvent {
  std::string type;     // "loaded" or "error"
  int errorCode = 0;    // set on "error"
  std::string message;  // set on "error"
};

struct WebViewDesc {
  float x = 0, y = 0, w = 720, h = 600;
  std::string url;
  std::function<void(const WebEvent&)> onEvent;
};

class WebViews {
 public:
  WebViews(Scene& scene, Http& http, MemoryImages& images) : scene_(scene), http_(http), images_(images) {}
  // Opens a web view inside `parent`; returns the group that holds it.
  Obj open(Obj parent, const WebViewDesc& desc);
  // Addresses loaded so far, oldest first (for tests and logs that mask them).
  const std::vector<std::string>& loaded() const { return loaded_; }

 private:
  Scene& scene_;
  Http& http_;
  MemoryImages& images_;
  uint64_t counter_ = 0;
  std::vector<std::string> loaded_;
  std::vector<std::pair<Obj, std::string>> pages_;  // view group, memory image name
};

// "png", "svg" or "" by the reply's leading bytes and content type.
std::string imageTypeOf(const HttpResult& reply);

}  // namespace rt
