#pragma once
// The account proposed to a new device when no home is stored: a user name and a
// password of 10 lowercase letters each, every letter drawn uniformly from a
// cryptographically secure source (the runtime's generator). Bytes are
// drawn by rejection sampling, so no letter is likelier than another. The pair is
// never logged and never shown.
#include <cstddef>
#include <optional>
#include <string>

#include "runtime/Platform.h"

namespace zelvo {

struct ProposedAccount {
  std::string user;
  std::string password;
};

// `n` letters a to z drawn from `source`; absent when the source fails.
std::optional<std::string> randomLetters(size_t n, rt::Random& source);

// Two texts of 10 letters; absent when the source fails.
std::optional<ProposedAccount> proposeAccount(rt::Random& source);

}  // namespace zelvo
