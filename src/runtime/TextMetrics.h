#pragma once
// Measures a line of UTF-8 text in a font at a size, in canvas points. The scene
// asks it whenever a text object is made or changed, so that texts can be centred.
#include <string>

namespace rt {

struct TextSize {
  float width = 0, height = 0;
};

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual TextSize measure(const std::string& font, float size, const std::string& text) = 0;
};

// Font names every backend knows besides font files under the assets folder.
inline constexpr const char* kSystemFont = "system";
inline constexpr const char* kSystemBoldFont = "system-bold";
inline constexpr const char* kAppFont = "mifuente.otf";

}  // namespace rt
