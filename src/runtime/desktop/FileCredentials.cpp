/*
 * Loads the secrets from the file into a map once, at construction, and answers reads from that
 * map alone. A change goes to a copy of the map, the copy is written out whole, and it takes the
 * map's place when the write succeeds. Memory and file therefore change together or not at all.
 */
#include "runtime/desktop/FileCredentials.h"

#include "runtime/backend/BackendLog.h"
#include "runtime/desktop/AtomicFile.h"
#include "runtime/desktop/EscapedLines.h"

namespace rt {

FileCredentials::FileCredentials(const std::filesystem::path& dataDir) : path_(dataDir / "credentials") {
  removeStaleTemps(path_);
  auto text = readDataFile(path_);
  if (!text) backendLog("credentials: " + path_.string() + " " + text.reason() + "; read as absent");
  // Two tests: the read itself may fail, and a read that worked may still hold no value.
  if (text && text.value())
    for (auto& f : decodeLines(*text.value()))
      if (f.size() == 2) secrets_[f[0]] = f[1];
}

bool FileCredentials::write(const std::map<std::string, std::string>& secrets) {
  std::string text;
  for (auto& [key, secret] : secrets) text += encodeLine({key, secret});
  auto written = replaceFile(path_, text, 0600);
  if (written) return true;
  backendLog("credentials: " + written.reason());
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
  // An unknown key gives false with no write, the same answer as a failed write.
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
