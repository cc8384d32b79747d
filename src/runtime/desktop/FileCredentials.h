#pragma once
// The desktop credential store: secrets by key in the file "credentials" of the
// data folder, apart from data.db, readable by its owner only (mode 0600 from the
// moment it exists) and replaced atomically on every change. A change that cannot
// be written is refused (false) and the store keeps its previous contents.
#include <filesystem>
#include <map>
#include <string>

#include "runtime/Platform.h"

namespace rt {

class FileCredentials : public Credentials {
 public:
  explicit FileCredentials(const std::filesystem::path& dataDir);
  bool put(const std::string& key, const std::string& secret) override;
  std::optional<std::string> get(const std::string& key) const override;
  bool remove(const std::string& key) override;
  std::vector<std::string> keys() const override;

  const std::filesystem::path& path() const { return path_; }

 private:
  bool write(const std::map<std::string, std::string>& secrets);

  std::filesystem::path path_;
  std::map<std::string, std::string> secrets_;
};

}  // namespace rt
