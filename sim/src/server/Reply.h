#pragma once
// What an endpoint answers: a status and a short text body. A malformed
// request is answered 400 with a body that no marker opens, and carries its
// reason for the refusal log.
#include <string>

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain; charset=utf-8";
  std::string refusal;  // set when the request broke its endpoint's form

  static Reply text(std::string body) { return Reply{200, std::move(body)}; }
  static Reply refused() { return Reply{200, "&"}; }
  static Reply malformed(const std::string& reason) {
    return Reply{400, "Bad request: " + reason + "\n", "text/plain; charset=utf-8", reason};
  }
  static Reply notFound() { return Reply{404, "Not found\n", "text/plain; charset=utf-8", "unknown path"}; }
};
