/*
 * Builds the account check request and sorts its reply by the first character, "#" for valid and
 * "&" for rejected; an empty body is ruled out before that character is read.
 */
#include "screens/homes/HomesAccountCheck.h"

namespace zelvo::homes {

Request accountCheckRequest(const std::string& serviceUrl, const std::string& user, const std::string& password) {
  Request r(serviceUrl, kAccountCheckPath, "?&");
  r.add("user", user).addSecret("newpass", password);
  return r;
}

AccountCheck readAccountCheck(const rt::HttpResult& result) {
  if (result.transportError || result.body.empty()) return AccountCheck::Ignored;
  if (result.body[0] == '#') return AccountCheck::Valid;
  if (result.body[0] == '&') return AccountCheck::Rejected;
  return AccountCheck::Ignored;
}

}  // namespace zelvo::homes
