#pragma once
// Dispatch by path for one server. A route may carry the forms its query must
// take (an access point's one path takes two); the front server checks them
// when it is strict. A strict lookup takes the path exactly as registered; a
// lenient one also takes it with or without its trailing "/".
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/Reply.h"
#include "server/WireForm.h"
#include "text/Query.h"

class Router {
 public:
  using Endpoint = std::function<Reply(const Query&)>;
  struct Route {
    std::vector<WireForm> forms;  // none: any query
    Endpoint endpoint;
  };

  void add(const std::string& path, Endpoint endpoint);
  void add(const std::string& path, WireForm form, Endpoint endpoint);
  void add(const std::string& path, std::vector<WireForm> forms, Endpoint endpoint);
  const Route* find(const std::string& path, bool exact) const;

 private:
  std::unordered_map<std::string, Route> routes_;
};
