#pragma once
// The account proposed to a new device when no home is stored: a user name and a
// password of 10 lowercase letters each, every letter drawn uniformly from a
// cryptographically secure source (the OS generator, through OpenSSL). Bytes are
// drawn by rejection sampling, so no letter is likelier than another. The pair is
// never logged and never shown.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zelvo {

struct ProposedAccount {
  std::string user;
  std::string password;
};

// Fills a buffer with random bytes; false when the source fails.
using RandomBytes = std::function<bool(uint8_t* out, size_t n)>;

// The OS generator through OpenSSL's RAND_bytes.
bool secureRandomBytes(uint8_t* out, size_t n);

// `n` letters a to z drawn from `source`; absent when the source fails.
std::optional<std::string> letrasAleatorias(size_t n, const RandomBytes& source);

// Two texts of 10 letters; absent when the source fails.
std::optional<ProposedAccount> proponerCuenta(const RandomBytes& source = secureRandomBytes);

}  // namespace zelvo
