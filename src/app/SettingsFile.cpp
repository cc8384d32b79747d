#include "app/SettingsFile.h"

#include <algorithm>

#include "runtime/desktop/AtomicFile.h"

namespace zelvo {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool isKeyChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
}

// Why `line` is not text: a control character or bytes that are not UTF-8; "" when it is.
std::string notText(const std::string& line) {
  for (size_t i = 0; i < line.size();) {
    const auto c = static_cast<unsigned char>(line[i]);
    if ((c < 0x20 && c != '\t') || c == 0x7f) return "holds a control character (not a text file?)";
    size_t len = c < 0x80 ? 1 : (c & 0xe0) == 0xc0 ? 2 : (c & 0xf0) == 0xe0 ? 3 : (c & 0xf8) == 0xf0 ? 4 : 0;
    if (len == 0 || (len == 2 && c < 0xc2) || i + len > line.size()) return "is not UTF-8 text";
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(line[i + k]) & 0xc0) != 0x80) return "is not UTF-8 text";
    i += len;
  }
  return "";
}

std::string keyList(const std::vector<std::string>& keys) {
  std::string out;
  for (const std::string& k : keys) out += (out.empty() ? "" : ", ") + k;
  return out;
}

}  // namespace

rt::Result<std::vector<SettingsEntry>> parseSettings(const std::string& text, const std::vector<std::string>& keys) {
  std::vector<SettingsEntry> out;
  int number = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string raw = text.substr(at, end - at);
    at = end + 1;
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    auto wrong = [&](const std::string& what) { return rt::Failure{"line " + std::to_string(number) + ": " + what}; };
    if (const std::string why = notText(raw); !why.empty()) return wrong(why);
    const std::string line = trimmed(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line[0] == '[') return wrong("sections are not read; the file holds only key = value lines");
    const size_t eq = line.find('=');
    const std::string key = trimmed(line.substr(0, std::min(eq, line.size())));
    if (eq == std::string::npos || key.empty() || !std::all_of(key.begin(), key.end(), isKeyChar))
      return wrong("not a key = value line");
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
      return wrong("unknown key \"" + key + "\" (the file may set only " + keyList(keys) + ")");
    for (const SettingsEntry& e : out)
      if (e.key == key) return wrong(key + " given twice (first on line " + std::to_string(e.line) + ")");
    std::string value = trimmed(line.substr(eq + 1));
    if (!value.empty() && value[0] == '"') {
      if (value.size() < 2 || value.back() != '"' || value.find('"', 1) != value.size() - 1)
        return wrong("the value of " + key + " opens a quote it does not close where it ends");
      value = value.substr(1, value.size() - 2);
    } else if (value.find('"') != std::string::npos) {
      return wrong("the value of " + key + " holds a quote inside it");
    }
    out.push_back({key, value, number});
  }
  return out;
}

rt::Result<std::optional<std::vector<SettingsEntry>>> readSettingsFile(const std::string& path,
                                                                       const std::vector<std::string>& keys) {
  using Entries = std::optional<std::vector<SettingsEntry>>;
  const std::string file = "settings file " + path;
  auto text = rt::readRegularFile(path, kMaxSettingsBytes);
  if (!text) return rt::Failure{file + " " + text.reason()};
  if (!text.value()) return Entries();
  auto entries = parseSettings(*text.value(), keys);
  if (!entries) return rt::Failure{file + ", " + entries.reason()};
  return Entries(std::move(entries.value()));
}

}  // namespace zelvo
