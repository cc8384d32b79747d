#pragma once
// Images that exist only in memory (a web view's page), by name, as their encoded
// bytes (PNG or SVG) or as plain RGBA pixels. Renderers decode them on first use and again when the version
// of a name changes.
#include <cstdint>
#include <map>
#include <string>

namespace rt {

struct MemoryImage {
  std::string bytes;
  std::string type;           // "png", "svg" or "rgba" (straight alpha, row by row)
  int width = 0, height = 0;  // "rgba" only
  uint64_t version = 0;
};

class MemoryImages {
 public:
  void put(const std::string& name, std::string bytes, std::string type) {
    auto& m = images_[name];
    m.bytes = std::move(bytes);
    m.type = std::move(type);
    m.width = m.height = 0;
    m.version = ++counter_;
  }
  void putPixels(const std::string& name, int width, int height, std::string rgba) {
    put(name, std::move(rgba), "rgba");
    auto& m = images_[name];
    m.width = width, m.height = height;
  }
  void erase(const std::string& name) { images_.erase(name); }
  const MemoryImage* find(const std::string& name) const {
    auto it = images_.find(name);
    return it == images_.end() ? nullptr : &it->second;
  }
  static bool isMemoryName(const std::string& name) { return name.rfind("mem:", 0) == 0; }

 private:
  std::map<std::string, MemoryImage> images_;
  uint64_t counter_ = 0;
};

}  // namespace rt
