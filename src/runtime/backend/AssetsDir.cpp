#include "runtime/backend/AssetsDir.h"

#include <filesystem>
#include <system_error>

namespace rt {

std::string defaultAssetsDir() {
  // An installed binary lives in PREFIX/bin and finds its assets in
  // PREFIX/share/zelvo, wherever the prefix is; one run from the build tree uses
  // the folder the build made.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.parent_path().filename() == "bin") return (exe.parent_path().parent_path() / "share/zelvo").string();
  return ZELVO_ASSETS_DIR;
}

}  // namespace rt
