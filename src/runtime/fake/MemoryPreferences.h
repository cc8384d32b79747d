#pragma once
// Preferences kept in memory; counts writes so tests can see "one write".
#include <map>

#include "runtime/Platform.h"

namespace rt {

class MemoryPreferences : public Preferences {
 public:
  std::optional<std::string> get(const std::string& group, const std::string& key) const override {
    auto it = values_.find(group + "\x1f" + key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  void set(const std::string& group, const std::vector<std::pair<std::string, std::string>>& values) override {
    for (auto& [k, v] : values) values_[group + "\x1f" + k] = v;
    ++writes;
  }
  using Preferences::set;
  int writes = 0;

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace rt
