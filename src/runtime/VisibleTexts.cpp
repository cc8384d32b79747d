#include "runtime/VisibleTexts.h"

#include <algorithm>

namespace rt {

namespace {

bool covered(const DrawList& frame, size_t i) {
  const DrawCommand& t = frame[i];
  for (size_t j = i + 1; j < frame.size(); ++j) {
    const DrawCommand& c = frame[j];
    // Rounded boxes count too: a native field's box covers what lies under its middle.
    const bool opaque = c.alpha >= 0.99f &&
                        (c.kind == DrawKind::Image || ((c.kind == DrawKind::Rect || c.kind == DrawKind::RoundedRect) &&
                                                       c.hasFill && c.fill.a == 255));
    if (opaque && c.x <= t.x && c.y <= t.y && c.x + c.w >= t.x + t.w && c.y + c.h >= t.y + t.h) return true;
  }
  return false;
}

}  // namespace

std::vector<VisibleText> visibleTexts(const DrawList& frame, float canvasW, float canvasH) {
  std::vector<VisibleText> out;
  for (size_t i = 0; i < frame.size(); ++i) {
    const DrawCommand& c = frame[i];
    if (c.kind == DrawKind::Text && !c.text.empty() && c.alpha > 0.01f && c.x < canvasW && c.y < canvasH &&
        c.x + c.w > 0 && c.y + c.h > 0 && !covered(frame, i))
      out.push_back({c.text, c.x, c.y, c.w, c.h, c.alpha});
  }
  std::stable_sort(out.begin(), out.end(), [](const VisibleText& a, const VisibleText& b) {
    if (a.y != b.y) return a.y < b.y;
    return a.x < b.x;
  });
  return out;
}

}  // namespace rt
