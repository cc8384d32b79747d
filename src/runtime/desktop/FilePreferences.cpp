/*
 * Serves preferences from a map filled once from the file. A change goes into the map first and
 * the whole map is written afterwards, so a failed write loses nothing in memory and is remembered
 * for the next call.
 */
#include "runtime/desktop/FilePreferences.h"

#include "runtime/backend/BackendLog.h"
#include "runtime/desktop/AtomicFile.h"
#include "runtime/desktop/EscapedLines.h"

namespace rt {

FilePreferences::FilePreferences(const std::filesystem::path& dataDir) : path_(dataDir / "preferences") {
  removeStaleTemps(path_);
  auto text = readDataFile(path_);
  if (!text) backendLog("preferences: " + path_.string() + " " + text.reason() + "; read as absent");
  if (text && text.value())
    for (auto& f : decodeLines(*text.value()))
      if (f.size() == 3) values_[{f[0], f[1]}] = f[2];
}

std::optional<std::string> FilePreferences::get(const std::string& group, const std::string& key) const {
  auto it = values_.find({group, key});
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void FilePreferences::set(const std::string& group, const std::vector<std::pair<std::string, std::string>>& values) {
  // Starting from the last failure makes even a call with equal values write again.
  bool changed = unsaved_;
  for (auto& [key, value] : values) {
    auto [it, added] = values_.try_emplace({group, key}, value);
    // From here `added` means that the stored value differs from before.
    if (!added && it->second != value) it->second = value, added = true;
    changed = changed || added;
  }
  // The file already holds these values: a rewrite (two fsyncs) would change nothing.
  if (!changed) return;
  std::string text;
  for (auto& [gk, value] : values_) text += encodeLine({gk.first, gk.second, value});
  auto written = replaceFile(path_, text, 0600);
  unsaved_ = !written;
  if (unsaved_) backendLog("preferences: " + written.reason());
  // Failed attempts count too; calls that return early do not.
  ++writes_;
}

}  // namespace rt
