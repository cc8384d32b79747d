#include "runtime/desktop/FilePreferences.h"

#include "runtime/desktop/AtomicFile.h"
#include "runtime/desktop/BackendLog.h"
#include "runtime/desktop/EscapedLines.h"

namespace rt {

FilePreferences::FilePreferences(const std::filesystem::path& dataDir) : path_(dataDir / "preferences") {
  removeStaleTemps(path_);
  std::string refused;
  auto text = readDataFile(path_, refused);
  if (!refused.empty()) backendLog("preferences: " + path_.string() + " " + refused + "; read as absent");
  if (text)
    for (auto& f : decodeLines(*text))
      if (f.size() == 3) values_[{f[0], f[1]}] = f[2];
}

std::optional<std::string> FilePreferences::get(const std::string& group, const std::string& key) const {
  auto it = values_.find({group, key});
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void FilePreferences::set(const std::string& group, const std::vector<std::pair<std::string, std::string>>& values) {
  for (auto& [key, value] : values) values_[{group, key}] = value;
  std::string text;
  for (auto& [gk, value] : values_) text += encodeLine({gk.first, gk.second, value});
  std::string error;
  if (!replaceFile(path_, text, 0600, error)) backendLog("preferences: " + error);
  ++writes_;
}

}  // namespace rt
