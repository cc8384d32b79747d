#pragma once
// Preferences by group and key, kept in the file "preferences" of the data folder
// (one "group, key, value" record a line) and rewritten whole, atomically, on
// every set(): one call with several pairs is one write. A write that fails is
// reported and the values stay in memory for this run.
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
};

}  // namespace rt
