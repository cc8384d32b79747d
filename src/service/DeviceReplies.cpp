#include "service/DeviceReplies.h"

#include <array>

#include "core/Format.h"

namespace zelvo {

namespace {

constexpr size_t kFields = 5;
constexpr size_t kUserField = 1;
constexpr size_t kPasswordField = 2;
constexpr const char* kMask = "••••••";

struct Span {
  size_t from = 0, size = 0;
};

// Where each field of the text after the marker lies, by the carry-last-field rule.
std::array<Span, kFields> fieldSpans(std::string_view rest) {
  std::array<Span, kFields> spans;
  size_t at = 0;
  bool carried = false;
  for (size_t i = 0; i < kFields; ++i) {
    if (carried) {
      spans[i] = spans[i - 1];
      continue;
    }
    const size_t comma = rest.find(',', at);
    if (comma == std::string_view::npos) {
      spans[i] = {at, rest.size() - at};
      carried = true;
    } else {
      spans[i] = {at, comma - at};
      at = comma + 1;
    }
  }
  return spans;
}

}  // namespace

std::optional<std::vector<std::string>> parseNetworks(std::string_view reply) {
  if (reply.empty() || reply[0] != '#') return std::nullopt;
  return splitFields(std::string(reply.substr(1)));
}

std::optional<ConfigRecord> parseConfig(std::string_view reply) {
  if (reply.empty() || reply[0] != '#') return std::nullopt;
  const std::string_view rest = reply.substr(1);
  const auto spans = fieldSpans(rest);
  auto field = [&](size_t i) { return std::string(rest.substr(spans[i].from, spans[i].size)); };
  return ConfigRecord{field(0), field(1), field(2), field(3), field(4)};
}

bool isValidUser(std::string_view user) {
  if (user.empty()) return false;
  const std::string_view two = user.substr(0, 2);
  return two >= "00" && two <= "zz";
}

std::string statusLine(std::string_view reply, bool maskUser) {
  std::string shown(reply);
  if (!reply.empty()) {
    // Each hidden field is masked where it lies, also when a short reply carries
    // it over from an earlier field (both are then one span); an empty one has
    // nothing to hide. Spans are replaced from the last, so earlier ones stay put.
    const auto spans = fieldSpans(reply.substr(1));
    std::vector<Span> hidden;
    if (spans[kPasswordField].size > 0) hidden.push_back(spans[kPasswordField]);
    const Span user = spans[kUserField];
    if (maskUser && user.size > 0 && user.from != spans[kPasswordField].from) hidden.push_back(user);
    for (const Span& h : hidden) shown.replace(1 + h.from, h.size, kMask);
  }
  return "Datos Recibidos:" + shown + " parte " + std::string(reply.substr(0, 1));
}

}  // namespace zelvo
