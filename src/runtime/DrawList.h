#pragma once
// The flat, backend-neutral result of walking the scene: what to draw, in order,
// with absolute top-left boxes and the alpha already multiplied down the tree.
// The window, the PNG writer and tests all consume it.
#include <string>
#include <vector>

#include "runtime/Color.h"

namespace rt {

enum class DrawKind { Rect, RoundedRect, Circle, Text, Image };

struct DrawCommand {
  DrawKind kind = DrawKind::Rect;
  float x = 0, y = 0, w = 0, h = 0;  // absolute canvas box
  float radius = 0;                  // rounded corners; for circles w / 2
  bool hasFill = true;
  Color fill{255, 255, 255, 255};
  float strokeWidth = 0;  // 0: no outline
  Color stroke{0, 0, 0, 255};
  float alpha = 1;     // effective alpha, parents included
  std::string text;    // Text
  std::string font;    // Text: font file name, or "system" / "system-bold"
  float fontSize = 0;  // Text
  std::string image;   // Image: asset path ("images/x.png") or a registered memory image
  // Set when the command reaches past the box of a clipping group above it: only
  // the part inside the clip box (canvas points) is drawn.
  bool clipped = false;
  float clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

using DrawList = std::vector<DrawCommand>;

}  // namespace rt
