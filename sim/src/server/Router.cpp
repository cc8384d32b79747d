#include "server/Router.h"

void Router::add(const std::string& path, Endpoint endpoint) { routes_[path] = std::move(endpoint); }

const Router::Endpoint* Router::find(const std::string& path) const {
  if (const auto it = routes_.find(path); it != routes_.end()) return &it->second;
  if (path.size() > 1) {
    const std::string other = path.back() == '/' ? path.substr(0, path.size() - 1) : path + "/";
    if (const auto it = routes_.find(other); it != routes_.end()) return &it->second;
  }
  return nullptr;
}
