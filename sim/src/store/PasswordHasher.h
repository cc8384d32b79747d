#pragma once
// Salted PBKDF2-HMAC-SHA256 password hashes, the only form in which the
// service keeps account passwords. Hashing is deliberately slow; callers keep
// it outside any shared lock.
#include <optional>
#include <string>
#include <string_view>

struct PasswordHash {
  std::string salt;  // raw bytes
  std::string hash;  // raw bytes
  int iterations = 0;
};

namespace PasswordHasher {

inline constexpr int kIterations = 120000;

std::optional<PasswordHash> make(std::string_view password);
bool verify(std::string_view password, const PasswordHash& stored);

}  // namespace PasswordHasher
