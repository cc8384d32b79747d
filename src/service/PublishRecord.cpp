/*
 * Builds a record whose field count is fixed at construction, so unset fields keep their
 * separators: three fields with only the second set to "NO" give ",NO,".
 */
#include "service/PublishRecord.h"

#include <algorithm>
#include <cassert>

namespace zelvo {

PublishRecord::PublishRecord(size_t count) : count_(std::clamp<size_t>(count, 1, kMaxFields)) {
  assert(count >= 1 && count <= kMaxFields);
}

PublishRecord& PublishRecord::set(size_t pos, const std::string& value) {
  assert(pos >= 1 && pos <= count_);
  // Where asserts are compiled out, a position outside the record is ignored.
  if (pos < 1 || pos > count_) return *this;
  std::string& field = fields_[pos - 1];
  field.clear();
  for (char c : value)
    if (c != ',') field += c;
  return *this;
}

std::string PublishRecord::text() const {
  std::string out;
  for (size_t i = 0; i < count_; ++i) {
    if (i > 0) out += ',';
    out += fields_[i];
  }
  return out;
}

}  // namespace zelvo
