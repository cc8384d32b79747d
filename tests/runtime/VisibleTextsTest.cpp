/*
 * Checks which texts of a frame visibleTexts() reports. A frame is a DrawList in painting order,
 * so only a later command can cover a text. The result is sorted by position, whatever the drawing
 * order was.
 */
#include <gtest/gtest.h>

#include "runtime/VisibleTexts.h"

namespace rt {
namespace {

// The box is 100 by 30, so the text at (10, 10) spans x 10 to 110 and y 10 to 40.
DrawCommand text(float x, float y, float alpha = 1) {
  DrawCommand c;
  c.kind = DrawKind::Text;
  c.text = "Hola";
  c.x = x, c.y = y, c.w = 100, c.h = 30, c.alpha = alpha;
  return c;
}

// The fill's own alpha and the command's alpha are separate, and either one below full lets the
// text show through.
DrawCommand box(DrawKind kind, float x, float y, float w, float h, uint8_t fillAlpha = 255, float alpha = 1) {
  DrawCommand c;
  c.kind = kind;
  c.x = x, c.y = y, c.w = w, c.h = h, c.alpha = alpha;
  c.fill.a = fillAlpha;
  return c;
}

TEST(VisibleTextsTest, WhatCoversATextAndWhatDoesNot) {
  struct Case {
    const char* what;
    DrawList frame;
    bool seen;
  } cases[] = {
      {"alone", {text(10, 10)}, true},
      {"under a later opaque image", {text(10, 10), box(DrawKind::Image, 0, 0, 720, 1280)}, false},
      {"under a later filled rectangle", {text(10, 10), box(DrawKind::Rect, 5, 5, 200, 100)}, false},
      {"over an earlier image", {box(DrawKind::Image, 0, 0, 720, 1280), text(10, 10)}, true},
      {"under a translucent rectangle", {text(10, 10), box(DrawKind::Rect, 0, 0, 720, 1280, 128)}, true},
      {"under a faded image", {text(10, 10), box(DrawKind::Image, 0, 0, 720, 1280, 255, 0.5f)}, true},
      {"half covered", {text(10, 10), box(DrawKind::Image, 60, 0, 720, 1280)}, true},
      {"under a circle", {text(10, 10), box(DrawKind::Circle, 0, 0, 720, 1280)}, true},
      {"faded out", {text(10, 10, 0.0f)}, false},
      {"off the canvas", {text(800, 10)}, false},
      {"above the canvas", {text(10, -40)}, false},
  };
  // The rectangle from (5, 5) to (205, 105) hides the whole text, while the image starting at x =
  // 60 leaves x 10 to 60 in view. The text at y = -40 ends at -10, above the canvas.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(visibleTexts(c.frame).size(), c.seen ? 1u : 0u);
  }
}

TEST(VisibleTextsTest, TopToBottomThenLeftToRight) {
  DrawList frame = {text(300, 50), text(10, 50), text(10, 20)};
  frame[0].text = "c";
  frame[1].text = "b";
  frame[2].text = "a";
  std::string order;
  for (auto& t : visibleTexts(frame)) order += t.text;
  EXPECT_EQ(order, "abc");
}

}  // namespace
}  // namespace rt
