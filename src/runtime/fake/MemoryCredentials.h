#pragma once
// A credential store in memory, for tests.
#include <functional>
#include <map>
#include <vector>

#include "runtime/Platform.h"

namespace rt {

class MemoryCredentials : public Credentials {
 public:
  bool put(const std::string& key, const std::string& secret) override {
    if (onPut) onPut(key);
    if (refusePuts) return false;
    secrets[key] = secret;
    return true;
  }
  std::optional<std::string> get(const std::string& key) const override {
    auto it = secrets.find(key);
    if (it == secrets.end()) return std::nullopt;
    return it->second;
  }
  bool remove(const std::string& key) override { return secrets.erase(key) > 0; }
  std::vector<std::string> keys() const override {
    std::vector<std::string> out;
    for (auto& [key, secret] : secrets) out.push_back(key);
    return out;
  }
  std::map<std::string, std::string> secrets;
  bool refusePuts = false;                        // a store that is full or locked
  std::function<void(const std::string&)> onPut;  // sees each put before it lands
};

}  // namespace rt
