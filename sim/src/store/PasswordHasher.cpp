/*
 * Derives a fixed-length hash from a password and a random salt, and checks a password by
 * repeating that derivation with the stored salt and iteration count.
 */
#include "store/PasswordHasher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

std::optional<std::string> derive(std::string_view password, const std::string& salt, int iterations) {
  std::string out(kHashBytes, '\0');
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), iterations,
                        EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char*>(out.data())) != 1)
    return std::nullopt;
  return out;
}

}  // namespace

namespace PasswordHasher {

std::optional<PasswordHash> make(std::string_view password) {
  PasswordHash h;
  h.salt.assign(kSaltBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(h.salt.data()), kSaltBytes) != 1) return std::nullopt;
  // The count is stored with the hash, so changing kIterations leaves older hashes verifiable.
  h.iterations = kIterations;
  auto derived = derive(password, h.salt, h.iterations);
  if (!derived) return std::nullopt;
  h.hash = std::move(*derived);
  return h;
}

bool verify(std::string_view password, const PasswordHash& stored) {
  // The size check is needed because the comparison below reads exactly kHashBytes from both
  // buffers. An empty record fails here, before any slow derivation.
  if (stored.iterations <= 0 || stored.hash.size() != kHashBytes) return false;
  const auto derived = derive(password, stored.salt, stored.iterations);
  // CRYPTO_memcmp takes the same time wherever the first differing byte lies.
  return derived && CRYPTO_memcmp(derived->data(), stored.hash.data(), kHashBytes) == 0;
}

}  // namespace PasswordHasher
