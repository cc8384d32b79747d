#pragma once
// Rounded boxes and circles (a circle is a box whose corner radius is half its
// side) rasterised into straight-alpha pixels with exact edge coverage, fill and
// outline in one image, the outline over the fill. Outlines are centred on the
// edge: floor(width / 2) inside, the rest outside. The box may start at a
// fraction of a pixel; the image then covers it with a margin, and `left`/`top`
// say where the image's first pixel lies relative to the box's whole-pixel
// origin (floor of its position). Renderers cache these as textures: a
// software surface blits a texture several times faster than it fills triangles.
#include <optional>

#include "runtime/Color.h"
#include "runtime/sdl/Bitmap.h"

namespace rt {

struct ShapeDesc {
  float w = 0, h = 0, radius = 0;
  float fracX = 0, fracY = 0;  // the box's position within its first pixel, 0 <= f < 1
  std::optional<Color> fill;
  float strokeWidth = 0;
  Color stroke;
  bool operator==(const ShapeDesc&) const = default;
};

struct ShapeImage {
  Bitmap pixels;
  int left = 0, top = 0;
};

ShapeImage rasteriseShape(const ShapeDesc& desc);
// The margin around the box in the image: `left` and `top` are its negation.
int shapeMargin(const ShapeDesc& desc);

}  // namespace rt
