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

#include "runtime/Result.h"

namespace rt {

// The small files of the data folder hold a few records; anything larger is not theirs.
inline constexpr size_t kMaxDataFileBytes = size_t(1) << 20;

// Reads a file of the data folder without following a link and without
// blocking: only a regular file with one name and at most `maxBytes` is read. A
// file readable by others is narrowed to 0600 through its own descriptor. nullopt
// when nothing is there, or when what is there is refused (a link, a FIFO, a
// device, a folder, a larger file), as a failure that says why.
Result<std::optional<std::string>> readDataFile(const std::filesystem::path& path, size_t maxBytes = kMaxDataFileBytes);
// Reads a file outside the data folder (a settings file), through links and
// without blocking: only a regular file of at most `maxBytes` is read, as it is.
// nullopt when nothing is there; a FIFO, a device, a folder or a larger file is
// refused as a failure that says why.
Result<std::optional<std::string>> readRegularFile(const std::filesystem::path& path, size_t maxBytes);
// `mode` is the file's final mode (it never starts wider). On failure the old
// file stays and the failure says why.
Result<> replaceFile(const std::filesystem::path& path, const std::string& contents, mode_t mode);
void removeStaleTemps(const std::filesystem::path& path);

}  // namespace rt
