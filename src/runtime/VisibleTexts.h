#pragma once
// What a person sees of the texts of a frame: a text with something to read, not
// faded out, on the canvas, and not covered. A text counts as covered when an
// opaque image or filled rectangle drawn after it covers its whole box (a screen's
// background over the start texts, a notice box). The script driver and the tests
// use this one definition.
#include <string>
#include <vector>

#include "runtime/DrawList.h"

namespace rt {

struct VisibleText {
  std::string text;
  float x, y, w, h, alpha;
};

// Top to bottom, then left to right.
std::vector<VisibleText> visibleTexts(const DrawList& frame, float canvasW = 720, float canvasH = 1280);

}  // namespace rt
