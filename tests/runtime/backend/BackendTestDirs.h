#pragma once
// Temporary folders for the backend tests: a data folder, and an assets folder
// with the fonts the renderer looks for (TeX Gyre Heros under the names
// "mifuente.otf", "fonts/system.otf", "fonts/system-bold.otf") and an images/
// subfolder. Both are removed with the object.
#include <filesystem>
#include <random>
#include <string>

namespace rt::test {

inline const char* kHerosRegular = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf";
inline const char* kHerosBold = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-bold.otf";

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("zelvo-backend-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

class TestAssets : public TempDir {
 public:
  TestAssets() {
    std::filesystem::create_directories(path() / "fonts");
    std::filesystem::create_directories(path() / "images");
    std::filesystem::create_symlink(kHerosRegular, path() / "mifuente.otf");
    std::filesystem::create_symlink(kHerosRegular, path() / "fonts/system.otf");
    std::filesystem::create_symlink(kHerosBold, path() / "fonts/system-bold.otf");
  }
};

}  // namespace rt::test
