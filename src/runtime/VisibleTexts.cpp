/*
 * Lists the texts that show in a frame, in reading order. `visibleTexts` drops those that are
 * empty, nearly transparent, covered or off the canvas, and cuts clipped ones to the part that
 * shows. `covered` takes list order as drawing order, so it looks only at commands after the text.
 */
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
    if (!opaque) continue;
    float x0 = c.x, y0 = c.y, x1 = c.x + c.w, y1 = c.y + c.h;
    if (c.clipped) {  // covers only where it shows
      x0 = std::max(x0, c.clipX), y0 = std::max(y0, c.clipY);
      x1 = std::min(x1, c.clipX + c.clipW), y1 = std::min(y1, c.clipY + c.clipH);
    }
    // A single command must hide the whole unclipped text box; two that hide half each do not
    // count.
    if (x0 <= t.x && y0 <= t.y && x1 >= t.x + t.w && y1 >= t.y + t.h) return true;
  }
  return false;
}

}  // namespace

std::vector<VisibleText> visibleTexts(const DrawList& frame, float canvasW, float canvasH) {
  std::vector<VisibleText> out;
  for (size_t i = 0; i < frame.size(); ++i) {
    const DrawCommand& c = frame[i];
    if (c.kind != DrawKind::Text || c.text.empty() || c.alpha <= 0.01f || covered(frame, i)) continue;
    // A clipped text counts by the part of it that shows.
    VisibleText v{c.text, c.x, c.y, c.w, c.h, c.alpha};
    if (c.clipped) {
      const float x0 = std::max(c.x, c.clipX), y0 = std::max(c.y, c.clipY);
      const float x1 = std::min(c.x + c.w, c.clipX + c.clipW), y1 = std::min(c.y + c.h, c.clipY + c.clipH);
      if (x1 <= x0 || y1 <= y0) continue;
      v.x = x0, v.y = y0, v.w = x1 - x0, v.h = y1 - y0;
    }
    // Any overlap with the canvas is enough, but merely touching an edge, as with x + w == 0, is
    // not.
    if (v.x < canvasW && v.y < canvasH && v.x + v.w > 0 && v.y + v.h > 0) out.push_back(std::move(v));
  }
  std::stable_sort(out.begin(), out.end(), [](const VisibleText& a, const VisibleText& b) {
    if (a.y != b.y) return a.y < b.y;
    return a.x < b.x;
  });
  return out;
}

}  // namespace rt
