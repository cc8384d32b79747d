#pragma once
// A request target split into its decoded path and its query pairs, read
// straight from the raw target so that no library decoding (such as "+" as a
// blank) gets in between. Keys keep their order; a piece without "=" is a key
// with an empty value; empty pieces (the "?&" that opens many queries) are
// skipped. For a repeated key the first one counts.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Query {
 public:
  static Query parse(std::string_view target);

  const std::string& path() const { return path_; }
  std::optional<std::string> get(std::string_view key) const;
  // The value, or the empty text when the key is missing.
  std::string value(std::string_view key) const;
  const std::vector<std::pair<std::string, std::string>>& pairs() const { return pairs_; }

 private:
  std::string path_;
  std::vector<std::pair<std::string, std::string>> pairs_;
};
