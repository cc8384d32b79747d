#pragma once
// The account check of the add form: the request, with the password marked secret
// so that only "***" of it can reach the log, and what its reply means. Only the
// first character counts; any other reply and a failed request mean nothing.
#include <string>

#include "runtime/Http.h"
#include "service/Requests.h"

namespace zelvo::homes {

inline constexpr const char* kAccountCheckPath = "/zelvo/php/comprobar_user_desde_app_hash.php";

Request accountCheckRequest(const std::string& serviceUrl, const std::string& user, const std::string& password);

enum class AccountCheck { Valid, Rejected, Ignored };
AccountCheck readAccountCheck(const rt::HttpResult& result);

}  // namespace zelvo::homes
