#pragma once
// The exact form of one endpoint's query, as the app must write it: the lead
// that opens it ("?&" or "?"), then every key in its order, each once, none
// missing and none added; every value percent-encoded with upper-case hex
// and nothing but the unreserved bytes left raw (and those never encoded);
// each value read by its key's rule. Reasons name keys and rules, never a
// value, so that they can be logged.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class WireForm {
 public:
  // The reason a decoded value breaks its rule, or nothing.
  using Rule = std::function<std::optional<std::string>(const std::string& value)>;
  struct Key {
    std::string name;
    Rule rule;  // empty: any text, the empty one included
  };

  WireForm(std::string lead, std::vector<Key> keys) : lead_(std::move(lead)), keys_(std::move(keys)) {}

  struct Mismatch {
    std::string reason;
    std::size_t keysMatched = 0;  // how far the query went before it broke
  };
  // `query` is the raw target from its "?" on (empty when it has none).
  std::optional<Mismatch> check(std::string_view query) const;

  // The raw text is valid percent-encoding of the kind above.
  static bool encodedExactly(std::string_view raw);

 private:
  std::string lead_;
  std::vector<Key> keys_;
};

// The first form that the query matches, else the reason of the one it came
// closest to.
std::optional<std::string> checkAgainst(const std::vector<WireForm>& forms, std::string_view query);
