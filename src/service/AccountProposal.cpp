/*
 * Builds random lowercase texts from blocks of 32 random bytes, drawing further blocks until
 * enough bytes have been accepted, and pairs two of them as an account.
 */
#include "service/AccountProposal.h"

#include <array>

namespace zelvo {

namespace {

constexpr size_t kLength = 10;
constexpr unsigned kLetters = 26;
// The largest multiple of 26 that a byte can hold: bytes from here up are drawn again.
constexpr unsigned kLimit = 256 / kLetters * kLetters;  // 234

}  // namespace

std::optional<std::string> randomLetters(size_t n, rt::Random& source) {
  std::string out;
  out.reserve(n);
  std::array<uint8_t, 32> buf{};
  while (out.size() < n) {
    if (!source.fill(buf.data(), buf.size())) {
      rt::wipeSecret(out.data(), out.size());
      return std::nullopt;
    }
    for (uint8_t b : buf) {
      // The 234 accepted values give each letter exactly nine: 233 maps to 'z', while 234 would
      // start a tenth round at 'a' and favour the first letters.
      if (b >= kLimit) continue;
      out.push_back(static_cast<char>('a' + b % kLetters));
      if (out.size() == n) break;
    }
  }
  rt::wipeSecret(buf.data(), buf.size());
  return out;
}

std::optional<ProposedAccount> proposeAccount(rt::Random& source) {
  auto user = randomLetters(kLength, source);
  auto password = randomLetters(kLength, source);
  if (!user || !password) return std::nullopt;
  return ProposedAccount{std::move(*user), std::move(*password)};
}

}  // namespace zelvo
