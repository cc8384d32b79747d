/*
 * Splits a raw target at the first "?", then at each "&", then at the first "=", and decodes the
 * parts last. Lookups scan the pairs in order.
 */
#include "text/Query.h"

#include "text/PercentCodec.h"

Query Query::parse(std::string_view target) {
  Query q;
  const auto mark = target.find('?');
  // Decoding must follow the splitting: an encoded "%26" or "%3D" then stays part of its key or
  // value instead of cutting it.
  q.path_ = PercentCodec::decode(target.substr(0, mark));
  if (mark == std::string_view::npos) return q;
  std::string_view rest = target.substr(mark + 1);
  while (!rest.empty()) {
    const auto amp = rest.find('&');
    const std::string_view piece = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
    if (piece.empty()) continue;
    const auto eq = piece.find('=');
    std::string key = PercentCodec::decode(piece.substr(0, eq));
    std::string val = eq == std::string_view::npos ? std::string{} : PercentCodec::decode(piece.substr(eq + 1));
    q.pairs_.emplace_back(std::move(key), std::move(val));
  }
  return q;
}

std::optional<std::string> Query::get(std::string_view key) const {
  for (const auto& [k, v] : pairs_)
    if (k == key) return v;
  return std::nullopt;
}

// Use get() where a missing key must differ from an empty value.
std::string Query::value(std::string_view key) const { return get(key).value_or(std::string{}); }
