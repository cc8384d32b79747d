/*
 * Checks a raw query against an expected layout, walking it key by key from left to right and
 * stopping at the first departure. Encoding is judged on the raw bytes before a value is decoded
 * and given to its rule. Each mismatch carries the number of keys passed so far, which
 * checkAgainst uses to choose the most fitting reason among several forms.
 */
#include "server/WireForm.h"

#include "text/PercentCodec.h"

namespace {

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

int upperHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

bool WireForm::encodedExactly(std::string_view raw) {
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const auto c = static_cast<unsigned char>(raw[i]);
    if (unreserved(c)) continue;
    // An escape needs two more characters, so "%4" at the end fails.
    if (c != '%' || i + 2 >= raw.size()) return false;
    const int hi = upperHex(raw[i + 1]);
    const int lo = upperHex(raw[i + 2]);
    // "%2F" passes; "%2f" fails for its lower-case digit and "%41" because "A" must stay raw.
    if (hi < 0 || lo < 0 || unreserved(static_cast<unsigned char>(hi * 16 + lo))) return false;
    i += 2;
  }
  return true;
}

std::optional<WireForm::Mismatch> WireForm::check(std::string_view query) const {
  if (query.substr(0, lead_.size()) != lead_) return Mismatch{"the query must open with " + quoted(lead_), 0};
  // The lead matched, so the query is at least this long and substr cannot throw.
  std::string_view rest = query.substr(lead_.size());
  std::size_t index = 0;
  while (index < keys_.size()) {
    const Key& key = keys_[index];
    const auto amp = rest.find('&');
    const std::string_view piece = rest.substr(0, amp);
    const bool last = index + 1 == keys_.size();
    if (rest.empty()) return Mismatch{"key " + quoted(key.name) + " is missing", index};
    const auto eq = piece.find('=');
    // Keys are compared raw, so an encoded key name does not match.
    if (eq == std::string_view::npos || piece.substr(0, eq) != key.name)
      return Mismatch{"expected key " + quoted(key.name) + " at position " + std::to_string(index + 1), index};
    const std::string_view raw = piece.substr(eq + 1);
    if (!encodedExactly(raw))
      return Mismatch{"the value of " + quoted(key.name) +
                          " is not percent-encoded exactly (upper-case hex, only A-Z a-z 0-9 - . _ ~ left raw)",
                      index};
    if (key.rule) {
      if (auto why = key.rule(PercentCodec::decode(raw)))
        return Mismatch{"the value of " + quoted(key.name) + " " + *why, index};
    }
    ++index;
    if (last) {
      if (amp != std::string_view::npos) return Mismatch{"unexpected text after the key " + quoted(key.name), index};
      rest = {};
    } else {
      // `index` already points at the next key, the one to report as missing.
      if (amp == std::string_view::npos) return Mismatch{"key " + quoted(keys_[index].name) + " is missing", index};
      rest = rest.substr(amp + 1);
    }
  }
  // Only a form without keys gets here with text left, since the last key empties `rest`.
  if (!rest.empty()) return Mismatch{"the query carries keys the endpoint does not take", index};
  return std::nullopt;
}

std::optional<std::string> checkAgainst(const std::vector<WireForm>& forms, std::string_view query) {
  std::optional<WireForm::Mismatch> closest;
  for (const WireForm& form : forms) {
    auto m = form.check(query);
    if (!m) return std::nullopt;
    // Ties keep the earlier form. For the access point's "?accion=config&user=a", the first form
    // breaks at 0 keys and the second at 2, so the reason names "newpass".
    if (!closest || m->keysMatched > closest->keysMatched) closest = std::move(m);
  }
  if (!closest) return std::nullopt;
  return closest->reason;
}
