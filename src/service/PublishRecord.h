#pragma once
// A publish-state record: positional fields (from 1, at most 16) joined by ",".
// An empty field leaves that value of the device unchanged, so a record carries
// exactly the fields its order names and stops at its last one.
#include <array>
#include <string>

namespace zelvo {

class PublishRecord {
 public:
  static constexpr size_t kMaxFields = 16;

  // `count`: how many fields the record carries, 1 to 16.
  explicit PublishRecord(size_t count);

  // Sets field `pos` (1 to the count). A "," inside the value would shift every
  // later field on the device, so commas are left out.
  PublishRecord& set(size_t pos, const std::string& value);

  std::string text() const;

 private:
  size_t count_ = 1;
  std::array<std::string, kMaxFields> fields_{};
};

}  // namespace zelvo
