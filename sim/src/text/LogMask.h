#pragma once
// The loggable form of a raw request target: every secret value (the keys
// newpass, pass, newpasscasa, password, and any other key naming a password)
// becomes "***", and control bytes become "?" so that one request stays one
// line. Keys are matched after decoding, so "%70ass" is masked too.
#include <string>
#include <string_view>

namespace LogMask {

bool isSecretKey(std::string_view decodedKey);
std::string maskTarget(std::string_view rawTarget);

}  // namespace LogMask
