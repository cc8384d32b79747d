/*
 * Fits texts to a width in two stages: the font shrinks towards a minimum size, then whatever is
 * still too wide is cut and ended with "…". `sizeThatFits` and `cutToFit` only measure, while the
 * functions returning an `rt::Obj` draw the result. Both bound the bytes they measure, however
 * long the text is.
 */
#include "core/TextFit.h"

#include "core/Format.h"

namespace zelvo {

rt::Obj centredText(rt::Scene& scene, rt::Obj parent, const rt::TextDesc& desc, float cx) {
  rt::Obj t = scene.text(parent, desc);
  // The width is read from the drawn text, which is then moved: 200 wide and centred on 360 gives
  // x 260.
  t.pos(cx - t.width() / 2, desc.y);
  return t;
}

rt::Obj rightAlignedText(rt::Scene& scene, rt::Obj parent, const rt::TextDesc& desc, float right) {
  rt::Obj t = scene.text(parent, desc);
  t.pos(right - t.width(), desc.y);
  return t;
}

std::string boundedText(const std::string& text) {
  if (text.size() <= kLongestDrawnText) return text;
  return utf8Cut(text, kLongestDrawnText) + "…";
}

// The loop stops at `minSize` without measuring there, so the text may still be too wide; callers
// follow with `cutToFit`.
float sizeThatFits(rt::TextMetrics& metrics, const char* font, float size, float minSize, const std::string& text,
                   float maxWidth) {
  const std::string bounded = boundedText(text);
  while (size > minSize && metrics.measure(font, size, bounded).width > maxWidth) size -= 1;
  return size;
}

std::string cutToFit(rt::TextMetrics& metrics, const char* font, float size, const std::string& text, float maxWidth) {
  const std::string head = utf8Cut(text, kLongestDrawnText);
  if (head.size() == text.size() && metrics.measure(font, size, text).width <= maxWidth) return text;
  // The longest cut that fits: the width grows with the bytes kept, so halve.
  size_t lo = 0, hi = head.size();
  while (lo < hi) {
    // Rounded up so that the search ends: with lo 4 and hi 5, rounding down would give mid 4, and
    // `lo = mid` would repeat forever.
    const size_t mid = (lo + hi + 1) / 2;
    if (metrics.measure(font, size, utf8Cut(head, mid) + "…").width <= maxWidth)
      lo = mid;
    else
      hi = mid - 1;
  }
  return utf8Cut(head, lo) + "…";
}

rt::TextDesc fitDesc(rt::TextMetrics& metrics, rt::TextDesc desc, float maxWidth, float minSize) {
  const float size = sizeThatFits(metrics, desc.font.c_str(), desc.size, minSize, desc.text, maxWidth);
  if (size < desc.size) {
    // Must run while `desc.size` still holds the old size. Heights of 36 and 28 lose 8, so y moves
    // down 4.
    const float lost = metrics.measure(desc.font.c_str(), desc.size, "0").height -
                       metrics.measure(desc.font.c_str(), size, "0").height;
    desc.y += lost / 2;
    desc.size = size;
  }
  desc.text = cutToFit(metrics, desc.font.c_str(), desc.size, desc.text, maxWidth);
  return desc;
}

rt::Obj centredFitText(rt::Scene& scene, rt::Obj parent, const rt::TextDesc& desc, float cx, float maxWidth,
                       float minSize) {
  return centredText(scene, parent, fitDesc(scene.metrics(), desc, maxWidth, minSize), cx);
}

// `desc.y` is untouched, so a shrunk text keeps its top, not its middle as with `fitDesc`.
rt::Obj fitText(rt::Scene& scene, rt::Obj parent, rt::TextDesc desc, float maxWidth, float minSize) {
  desc.size = sizeThatFits(scene.metrics(), desc.font.c_str(), desc.size, minSize, desc.text, maxWidth);
  desc.text = cutToFit(scene.metrics(), desc.font.c_str(), desc.size, desc.text, maxWidth);
  return scene.text(parent, desc);
}

rt::Obj textThatFits(rt::Scene& scene, rt::Obj parent, rt::TextDesc desc, float maxWidth, float minSize) {
  desc.size = sizeThatFits(scene.metrics(), desc.font.c_str(), desc.size, minSize, desc.text, maxWidth);
  desc.text = cutToFit(scene.metrics(), desc.font.c_str(), desc.size, desc.text, maxWidth);
  return scene.text(parent, desc);
}

}  // namespace zelvo
