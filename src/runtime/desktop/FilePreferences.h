#pragma once
// Preferences by group and key, kept in the file "preferences" of the data folder
// (one "group, key, value" record a line) and rewritten whole, atomically, on
// every set() that changes a value: one call with several pairs is one write,
// and a call that changes nothing writes nothing. A write that fails is
// reported and the values stay in memory for this run; the next set() writes
// them all again.
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "runtime/Platform.h"

namespace rt {

class FilePreferences : public Preferences {
 public:
  explicit FilePreferences(const std::filesystem::path& dataDir);
  std::optional<std::string> get(const std::string& group, const std::string& key) const override;
  void set(const std::string& group, const std::vector<std::pair<std::string, std::string>>& values) override;
  using Preferences::set;

  const std::filesystem::path& path() const { return path_; }
  int writes() const { return writes_; }

 private:
  std::filesystem::path path_;
  std::map<std::pair<std::string, std::string>, std::string> values_;
  int writes_ = 0;
  bool unsaved_ = false;  // the last write failed
};

}  // namespace rt
