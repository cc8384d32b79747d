/*
 * Turns lists of fields into lines of text and back. Escaping leaves a raw tab or newline meaning
 * only a separator, so decodeLines can cut at newlines before decodeLine looks at escapes.
 */
#include "runtime/desktop/EscapedLines.h"

namespace rt {

std::string encodeLine(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out += '\t';
    for (char c : fields[i]) {
      switch (c) {
        case '\\':
          out += "\\\\";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        default:
          out += c;
      }
    }
  }
  out += '\n';
  return out;
}

std::vector<std::string> decodeLine(const std::string& line) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '\t') {
      fields.emplace_back();
    } else if (c == '\\' && i + 1 < line.size()) {
      char n = line[++i];
      // Taking both characters at once keeps a field of backslash and t intact: it is stored as
      // two backslashes and t, read as one escaped backslash, then a plain t.
      fields.back() += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    } else if (c != '\n' && c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

std::vector<std::vector<std::string>> decodeLines(const std::string& text) {
  std::vector<std::vector<std::string>> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // decodeLine would return one empty field for a blank line.
    if (!line.empty() && line != "\r") out.push_back(decodeLine(line));
    start = end + 1;
  }
  return out;
}

}  // namespace rt
