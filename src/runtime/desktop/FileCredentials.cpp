#include "runtime/desktop/FileCredentials.h"

#include "runtime/desktop/AtomicFile.h"
#include "runtime/desktop/BackendLog.h"
#include "runtime/desktop/EscapedLines.h"

namespace rt {

FileCredentials::FileCredentials(const std::filesystem::path& dataDir) : path_(dataDir / "credentials") {
  removeStaleTemps(path_);
  std::string refused;
  auto text = readDataFile(path_, refused);
  if (!refused.empty()) backendLog("credentials: " + path_.string() + " " + refused + "; read as absent");
  if (text)
    for (auto& f : decodeLines(*text))
      if (f.size() == 2) secrets_[f[0]] = f[1];
}

bool FileCredentials::write(const std::map<std::string, std::string>& secrets) {
  std::string text;
  for (auto& [key, secret] : secrets) text += encodeLine({key, secret});
  std::string error;
  if (replaceFile(path_, text, 0600, error)) return true;
  backendLog("credentials: " + error);
  return false;
}

bool FileCredentials::put(const std::string& key, const std::string& secret) {
  auto next = secrets_;
  next[key] = secret;
  if (!write(next)) return false;
  secrets_ = std::move(next);
  return true;
}

std::optional<std::string> FileCredentials::get(const std::string& key) const {
  auto it = secrets_.find(key);
  if (it == secrets_.end()) return std::nullopt;
  return it->second;
}

bool FileCredentials::remove(const std::string& key) {
  if (!secrets_.count(key)) return false;
  auto next = secrets_;
  next.erase(key);
  if (!write(next)) return false;
  secrets_ = std::move(next);
  return true;
}

std::vector<std::string> FileCredentials::keys() const {
  std::vector<std::string> out;
  for (auto& [key, secret] : secrets_) out.push_back(key);
  return out;
}

}  // namespace rt
