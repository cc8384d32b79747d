#pragma once
// Exact-path dispatch for one server. A path is served as registered; the
// same path with or without its trailing "/" is accepted as well.
#include <functional>
#include <string>
#include <unordered_map>

#include "server/Reply.h"
#include "text/Query.h"

class Router {
public:
  using Endpoint = std::function<Reply(const Query&)>;

  void add(const std::string& path, Endpoint endpoint);
  const Endpoint* find(const std::string& path) const;

private:
  std::unordered_map<std::string, Endpoint> routes_;
};
