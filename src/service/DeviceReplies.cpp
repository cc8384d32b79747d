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

std::optional<std::vector<std::string>> parseRedes(std::string_view reply) {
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

bool usuarioValido(std::string_view user) {
  if (user.empty()) return false;
  const std::string_view two = user.substr(0, 2);
  return two >= "00" && two <= "zz";
}

std::string lineaEstado(std::string_view reply, bool ocultarUsuario) {
  std::string shown;
  if (!reply.empty()) {
    // Masked fields are masked wherever they lie, also when a short reply carries
    // one over from an earlier field; a carried field ends the text.
    const std::string_view rest = reply.substr(1);
    const auto spans = fieldSpans(rest);
    const Span pw = spans[kPasswordField];
    const Span first = ocultarUsuario ? spans[kUserField] : pw;
    shown = std::string(reply.substr(0, 1)) + std::string(rest.substr(0, first.from)) + kMask;
    if (ocultarUsuario && pw.from != first.from) shown += "," + std::string(kMask);
    const size_t after = pw.from + pw.size;
    if (after < rest.size()) shown += std::string(rest.substr(after));
  }
  return "Datos Recibidos:" + shown + " parte " + std::string(reply.substr(0, 1));
}

}  // namespace zelvo
