#pragma once
// Textures made on the fly (texts, shapes, scaled images) kept by key, most
// recently used first, within a count and a pixel budget; the least recently
// used go first. The cache owns its textures and destroys them when they leave.
#include <string>

#include "runtime/LruCache.h"

struct SDL_Texture;

namespace rt {

class TextureLru {
 public:
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
  };
  struct Entry {
    SDL_Texture* texture = nullptr;  // null: could not be made (not retried while cached)
    int w = 0, h = 0;
    int dx = 0, dy = 0;  // where the texture sits in the box it was made for
    Box solid;           // a part whose every pixel has alpha 255 (may be empty)
    bool opaque() const { return w > 0 && h > 0 && solid.w == w && solid.h == h; }
  };

  TextureLru(size_t maxEntries, size_t maxPixels);

  // The entry for `key`, now the most recent; nullptr when absent.
  const Entry* find(const std::string& key) { return cache_.find(key); }
  // Takes ownership of `entry.texture`; evicts what no longer fits.
  const Entry* insert(const std::string& key, Entry entry) { return &cache_.insert(key, entry); }
  size_t size() const { return cache_.size(); }
  size_t pixels() const { return cache_.weight(); }

 private:
  LruCache<Entry> cache_;
};

}  // namespace rt
