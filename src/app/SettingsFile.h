#pragma once
// The settings file (zelvo.conf) as text: one `key = value` a line, the value bare
// or in double quotes, blank lines and lines opening with "#" or ";" (comments)
// skipped. Only the keys given are read; any other key, a [section], a line of
// another form, a key given twice or bytes that are not text stop the reading at
// that line. The file is read only when it is a regular file (a link to one is
// followed) of at most kMaxSettingsBytes, without blocking on a FIFO.
#include <optional>
#include <string>
#include <vector>

#include "runtime/Result.h"

namespace zelvo {

inline constexpr size_t kMaxSettingsBytes = 64 * 1024;

struct SettingsEntry {
  std::string key;
  std::string value;
  int line = 0;  // from 1
};

// The entries of `text`, in file order, or "line N: what is wrong".
rt::Result<std::vector<SettingsEntry>> parseSettings(const std::string& text, const std::vector<std::string>& keys);

// Reads and parses `path`; nullopt when no file is there. A failure names the
// file (and the line when the text is wrong).
rt::Result<std::optional<std::vector<SettingsEntry>>> readSettingsFile(const std::string& path,
                                                                       const std::vector<std::string>& keys);

}  // namespace zelvo
