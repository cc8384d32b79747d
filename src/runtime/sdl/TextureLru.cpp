#include "runtime/sdl/TextureLru.h"

#include <SDL.h>

namespace rt {

TextureLru::~TextureLru() {
  for (auto& i : items_)
    if (i.entry.texture) SDL_DestroyTexture(i.entry.texture);
}

const TextureLru::Entry* TextureLru::find(const std::string& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  items_.splice(items_.begin(), items_, it->second);
  return &items_.front().entry;
}

const TextureLru::Entry* TextureLru::insert(const std::string& key, Entry entry) {
  if (auto it = index_.find(key); it != index_.end()) {
    pixels_ -= size_t(it->second->entry.w) * size_t(it->second->entry.h);
    if (it->second->entry.texture) SDL_DestroyTexture(it->second->entry.texture);
    items_.erase(it->second);
    index_.erase(it);
  }
  items_.push_front(Item{key, entry});
  index_[key] = items_.begin();
  pixels_ += size_t(entry.w) * size_t(entry.h);
  evict();
  return &items_.front().entry;
}

void TextureLru::evict() {
  // The newest entry always stays, even when it alone is over the budget.
  while (items_.size() > 1 && (items_.size() > maxEntries_ || pixels_ > maxPixels_)) {
    Item& last = items_.back();
    pixels_ -= size_t(last.entry.w) * size_t(last.entry.h);
    if (last.entry.texture) SDL_DestroyTexture(last.entry.texture);
    index_.erase(last.key);
    items_.pop_back();
  }
}

}  // namespace rt
