#pragma once
// Values kept by text key, most recently used first, within a count and a total
// weight (1 per value unless a weigher says otherwise); the least recently used
// leave first, one at a time, so what a screen shows stays while one-off values
// (a clock's every minute) pass through. The newest value always stays, even
// when it alone outweighs the budget. `drop` runs on every value that leaves.
#include <cstddef>
#include <functional>
#include <limits>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace rt {

template <class V>
class LruCache {
 public:
  using Weigh = std::function<size_t(const V&)>;
  using Drop = std::function<void(V&)>;

  explicit LruCache(size_t maxEntries, size_t maxWeight = std::numeric_limits<size_t>::max(), Weigh weigh = {},
                    Drop drop = {})
      : maxEntries_(maxEntries), maxWeight_(maxWeight), weigh_(std::move(weigh)), drop_(std::move(drop)) {}
  ~LruCache() { clear(); }
  LruCache(const LruCache&) = delete;
  LruCache& operator=(const LruCache&) = delete;

  // The value for `key`, now the most recent; nullptr when absent.
  V* find(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    items_.splice(items_.begin(), items_, it->second);
    return &items_.front().second;
  }

  // Stores `value` as the most recent (replacing one under the same key) and
  // evicts what no longer fits.
  V& insert(const std::string& key, V value) {
    if (auto it = index_.find(key); it != index_.end()) erase(it->second);
    items_.emplace_front(key, std::move(value));
    index_[key] = items_.begin();
    weight_ += weightOf(items_.front().second);
    while (items_.size() > 1 && (items_.size() > maxEntries_ || weight_ > maxWeight_)) erase(std::prev(items_.end()));
    return items_.front().second;
  }

  void clear() {
    while (!items_.empty()) erase(items_.begin());
  }
  size_t size() const { return items_.size(); }
  size_t weight() const { return weight_; }

 private:
  using Items = std::list<std::pair<std::string, V>>;
  size_t weightOf(const V& v) const { return weigh_ ? weigh_(v) : 1; }
  void erase(typename Items::iterator it) {
    weight_ -= weightOf(it->second);
    if (drop_) drop_(it->second);
    index_.erase(it->first);
    items_.erase(it);
  }

  size_t maxEntries_, maxWeight_;
  Weigh weigh_;
  Drop drop_;
  size_t weight_ = 0;
  Items items_;
  std::unordered_map<std::string, typename Items::iterator> index_;
};

}  // namespace rt
