/*
 * Keeps one route per path, a later add for the same path replacing the earlier one, and finds it
 * again by exact or slash-tolerant lookup.
 */
#include "server/Router.h"

void Router::add(const std::string& path, Endpoint endpoint) { routes_[path] = Route{{}, std::move(endpoint)}; }

void Router::add(const std::string& path, WireForm form, Endpoint endpoint) {
  routes_[path] = Route{{std::move(form)}, std::move(endpoint)};
}

void Router::add(const std::string& path, std::vector<WireForm> forms, Endpoint endpoint) {
  routes_[path] = Route{std::move(forms), std::move(endpoint)};
}

const Router::Route* Router::find(const std::string& path, bool exact) const {
  if (const auto it = routes_.find(path); it != routes_.end()) return &it->second;
  // "/a/" is retried as "/a" and "/a" as "/a/"; the size test keeps "/" from becoming an empty
  // path.
  if (!exact && path.size() > 1) {
    const std::string other = path.back() == '/' ? path.substr(0, path.size() - 1) : path + "/";
    if (const auto it = routes_.find(other); it != routes_.end()) return &it->second;
  }
  return nullptr;
}
