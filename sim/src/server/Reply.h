#pragma once
// What an endpoint answers: a status and a short text body.
#include <string>

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain; charset=utf-8";

  static Reply text(std::string body) { return Reply{200, std::move(body)}; }
  static Reply refused() { return Reply{200, "&"}; }
};
