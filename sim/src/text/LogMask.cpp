/*
 * Copies a request target piece by piece, replacing the values whose decoded key isSecretKey
 * accepts. The rest is copied in its raw, still encoded form, and a last pass replaces control
 * bytes in the whole result.
 */
#include "text/LogMask.h"

#include <algorithm>
#include <cctype>

#include "text/PercentCodec.h"

namespace LogMask {

bool isSecretKey(std::string_view decodedKey) {
  std::string lower(decodedKey);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // "clave" must be the whole key, while the other words match anywhere in it, so "newpasscasa" is
  // caught by "pass".
  return lower.find("pass") != std::string::npos || lower.find("secret") != std::string::npos ||
         lower.find("token") != std::string::npos || lower == "clave";
}

std::string maskTarget(std::string_view rawTarget) {
  std::string out;
  out.reserve(rawTarget.size());
  const auto mark = rawTarget.find('?');
  out.append(rawTarget.substr(0, mark));
  if (mark != std::string_view::npos) {
    out.push_back('?');
    std::string_view rest = rawTarget.substr(mark + 1);
    bool first = true;
    while (true) {
      const auto amp = rest.find('&');
      const std::string_view piece = rest.substr(0, amp);
      if (!first) out.push_back('&');
      first = false;
      const auto eq = piece.find('=');
      // Only the key is decoded, and only for the test: "%70ass=a=b" is written as "%70ass=***",
      // since everything after the first "=" is the value.
      if (eq != std::string_view::npos && isSecretKey(PercentCodec::decode(piece.substr(0, eq)))) {
        out.append(piece.substr(0, eq + 1));
        out.append("***");
      } else {
        out.append(piece);
      }
      if (amp == std::string_view::npos) break;
      rest = rest.substr(amp + 1);
    }
  }
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

}  // namespace LogMask
