#pragma once
// Texts placed and fitted on the canvas: by their centre or right edge, a font
// size that fits a width, and a cut with "…" for what still does not fit. The
// notices and every screen measure texts through these.
#include <string>

#include "runtime/Scene.h"
#include "runtime/TextMetrics.h"

namespace zelvo {

// A text whose horizontal centre is `cx`, or whose right edge is `right`.
rt::Obj centredText(rt::Scene& scene, rt::Obj parent, const rt::TextDesc& desc, float cx);
rt::Obj rightAlignedText(rt::Scene& scene, rt::Obj parent, const rt::TextDesc& desc, float right);

// No line drawn on the 720-point canvas shows more bytes than this at any size the
// screens use; a longer text from a reply is cut to it before it is measured.
inline constexpr size_t kLongestDrawnText = 2048;
// `text`, or its first kLongestDrawnText bytes (whole characters) and "…".
std::string boundedText(const std::string& text);

// The largest size from `size` down to `minSize`, in steps of 1, at which `text`
// is at most `maxWidth` wide.
float sizeThatFits(rt::TextMetrics& metrics, const char* font, float size, float minSize, const std::string& text,
                   float maxWidth);

// The whole text, its size lowered (down to `minSize`) until it is no wider than
// `maxWidth`; a text still too wide at `minSize` is cut with "…".
rt::Obj fitText(rt::Scene& scene, rt::Obj parent, rt::TextDesc desc, float maxWidth, float minSize = 18);

// `desc` fitted to `maxWidth` as fitText fits it: its size lowered (down to
// `minSize`), then its text cut with "…"; its top moved down by half the height it
// lost, so that a value keeps the middle of its box.
rt::TextDesc fitDesc(rt::TextMetrics& metrics, rt::TextDesc desc, float maxWidth, float minSize = 18);
// centredText of the fitted `desc`.
rt::Obj centredFitText(rt::Scene& scene, rt::Obj parent, const rt::TextDesc& desc, float cx, float maxWidth,
                       float minSize = 18);

// As fitText, then, if still too wide at `minSize`, cut and ended with "…".
rt::Obj textThatFits(rt::Scene& scene, rt::Obj parent, rt::TextDesc desc, float maxWidth, float minSize = 18);

// `text`, cut and ended with "…" when it is wider than `maxWidth` at that size; a
// few measures of at most kLongestDrawnText bytes each, whatever the text's length.
std::string cutToFit(rt::TextMetrics& metrics, const char* font, float size, const std::string& text, float maxWidth);

}  // namespace zelvo
