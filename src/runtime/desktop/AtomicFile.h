#pragma once
// Whole-file reads and crash-safe replacement for the small files in the data
// folder. A replacement is written to a temporary file beside the target, made
// with mode 0600 from its creation, synced, renamed over the target and the
// folder synced: after a crash the target holds either the old or the new
// contents, never a mix. Temporary files a crash left behind are named
// "<target>.tmp-XXXXXX" and can be swept.
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace rt {

// nullopt when the file does not exist or cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);
// `mode` is the file's final mode (it never starts wider). On failure the old
// file stays and `error` says why.
bool replaceFile(const std::filesystem::path& path, const std::string& contents, mode_t mode, std::string& error);
void removeStaleTemps(const std::filesystem::path& path);

}  // namespace rt
