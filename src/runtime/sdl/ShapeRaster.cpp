#include "runtime/sdl/ShapeRaster.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
// Signed distance from (px, py), relative to the box centre, to the edge of a box
// of half sides (hx, hy) with corner radius r: negative inside.
float roundedBoxDistance(float px, float py, float hx, float hy, float r) {
  float qx = std::abs(px) - (hx - r), qy = std::abs(py) - (hy - r);
  float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// Share of a pixel inside the region "distance < edge", for a one-pixel ramp.
float coverage(float distance, float edge) { return std::clamp(edge - distance + 0.5f, 0.f, 1.f); }
}  // namespace

int shapeMargin(const ShapeDesc& s) {
  float outer = s.strokeWidth > 0 ? s.strokeWidth - std::floor(s.strokeWidth / 2) : 0;
  return int(std::ceil(outer)) + 1;  // the outline's outer part and the soft edge
}

ShapeImage rasteriseShape(const ShapeDesc& s) {
  ShapeImage out;
  if (s.w <= 0 || s.h <= 0) return out;
  const float r = std::clamp(s.radius, 0.f, std::min(s.w, s.h) / 2);
  const float inner = std::floor(s.strokeWidth / 2), outer = s.strokeWidth - inner;
  const int pad = shapeMargin(s);
  out.left = out.top = -pad;
  const int width = int(std::ceil(s.fracX + s.w)) + 2 * pad;
  const int height = int(std::ceil(s.fracY + s.h)) + 2 * pad;
  out.pixels.width = width;
  out.pixels.height = height;
  out.pixels.pixels.assign(size_t(width) * size_t(height), Color{0, 0, 0, 0});
  // Box centre in image coordinates.
  const float cx = float(pad) + s.fracX + s.w / 2, cy = float(pad) + s.fracY + s.h / 2;
  const float fillA = s.fill ? float(s.fill->a) / 255 : 0;
  const float strokeA = s.strokeWidth > 0 ? float(s.stroke.a) / 255 : 0;
  // Outlines thinner than a pixel stay a pixel wide, fainter.
  const float thin = s.strokeWidth > 0 && s.strokeWidth < 1 ? s.strokeWidth : 1;
  const float strokeIn = thin < 1 ? -0.5f : -inner, strokeOut = thin < 1 ? 0.5f : outer;
  for (int y = 0; y < height; ++y) {
    Color* row = &out.pixels.pixels[size_t(y) * size_t(width)];
    for (int x = 0; x < width; ++x) {
      float d = roundedBoxDistance(float(x) + 0.5f - cx, float(y) + 0.5f - cy, s.w / 2, s.h / 2, r);
      float fa = fillA * coverage(d, 0);
      float sa = strokeA > 0 ? strokeA * thin * (coverage(d, strokeOut) - coverage(d, strokeIn)) : 0;
      float a = sa + fa * (1 - sa);
      if (a <= 0) continue;
      auto mix = [&](uint8_t sv, uint8_t fv) {
        return uint8_t(std::lround((float(sv) * sa + float(fv) * fa * (1 - sa)) / a));
      };
      Color f = s.fill.value_or(Color{0, 0, 0, 0});
      row[x] = Color{mix(s.stroke.r, f.r), mix(s.stroke.g, f.g), mix(s.stroke.b, f.b), uint8_t(std::lround(a * 255))};
    }
  }
  return out;
}

}  // namespace rt
