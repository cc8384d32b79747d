/*
 * Builds triangles from concentric rings of vertices around a box. Both add methods clamp the
 * radius to half the shorter side, take one segment count from the outermost ring and stitch
 * neighbouring rings into bands across which alpha can ramp. Shapes append to the same two vectors
 * until clear() empties them.
 */
#include "runtime/sdl/ShapeMesh.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
constexpr float kHalfPi = 1.57079632679f;

Color withAlpha(Color c, float factor) {
  c.a = uint8_t(std::clamp(std::lround(float(c.a) * factor), 0L, 255L));
  return c;
}
}  // namespace

void ShapeMesh::clear() {
  vertices_.clear();
  indices_.clear();
}

// Per quarter circle: radius 16 gives ceil(1.2 * 4) + 1 = 6.
int ShapeMesh::segments(float radius) {
  // Keeps the chord's distance from the arc under about a quarter pixel.
  return std::clamp(int(std::ceil(1.2f * std::sqrt(std::max(radius, 0.f)))) + 1, 2, 64);
}

int ShapeMesh::ring(const Box& b, float d, int seg, Color c) {
  int first = int(vertices_.size());
  d = std::max(d, -std::min(b.w, b.h) / 2);  // never turn the box inside out
  // Negative once the shrink exceeds the corner radius. A corner's seg + 1 vertices then coincide,
  // but are still all added, so the ring keeps the vertex count that stitch() relies on.
  float rr = b.r + d;
  // Corner centres, clockwise from top-left, and the outward diagonal of each.
  const float cx[4] = {b.x + b.r, b.x + b.w - b.r, b.x + b.w - b.r, b.x + b.r};
  const float cy[4] = {b.y + b.r, b.y + b.r, b.y + b.h - b.r, b.y + b.h - b.r};
  const float dx[4] = {-1, 1, 1, -1};
  const float dy[4] = {-1, -1, 1, 1};
  for (int k = 0; k < 4; ++k) {
    float a0 = kHalfPi * float(k + 2);  // top-left corner spans 180..270 degrees
    for (int i = 0; i <= seg; ++i) {
      MeshVertex v;
      if (rr >= 0) {
        float a = a0 + kHalfPi * float(i) / float(seg);
        v.x = cx[k] + rr * std::cos(a);
        v.y = cy[k] + rr * std::sin(a);
      } else {
        // Shrunk past the corner's curve: a sharp corner, -rr inside the centre.
        v.x = cx[k] + rr * dx[k];
        v.y = cy[k] + rr * dy[k];
      }
      v.color = c;
      vertices_.push_back(v);
    }
  }
  return first;
}

// Joins the rings starting at a and b with two triangles per step; the last step wraps round to
// the first vertices.
void ShapeMesh::stitch(int a, int b, int count) {
  for (int i = 0; i < count; ++i) {
    int j = (i + 1) % count;
    indices_.insert(indices_.end(), {a + i, b + i, b + j, a + i, b + j, a + j});
  }
}

void ShapeMesh::addFill(float x, float y, float w, float h, float radius, Color c) {
  if (w <= 0 || h <= 0 || c.a == 0) return;
  Box box{x, y, w, h, std::clamp(radius, 0.f, std::min(w, h) / 2)};
  int seg = segments(box.r + 0.5f);
  int count = 4 * (seg + 1);
  // A box 1 pixel high, shrunk by half a pixel on each side, would keep no full-alpha area, so
  // here the inner ring stays on the edge.
  bool tiny = std::min(w, h) < 2;
  int centre = int(vertices_.size());
  vertices_.push_back(MeshVertex{x + w / 2, y + h / 2, c});
  int inner = ring(box, tiny ? 0.f : -0.5f, seg, c);
  for (int i = 0; i < count; ++i) indices_.insert(indices_.end(), {centre, inner + i, inner + (i + 1) % count});
  int outer = ring(box, 0.5f, seg, withAlpha(c, 0));
  stitch(inner, outer, count);
}

void ShapeMesh::addStroke(float x, float y, float w, float h, float radius, float width, Color c) {
  if (w <= 0 || h <= 0 || width <= 0 || c.a == 0) return;
  Box box{x, y, w, h, std::clamp(radius, 0.f, std::min(w, h) / 2)};
  float in = std::floor(width / 2), out = width - in;
  int seg = segments(box.r + out + 0.5f);
  int count = 4 * (seg + 1);
  Color clear = withAlpha(c, 0);
  if (width < 1) {
    // Thinner than a pixel: one faint line on the edge.
    Color faint = withAlpha(c, width);
    int a = ring(box, -0.5f, seg, clear);
    int m = ring(box, out / 2, seg, faint);
    int b = ring(box, out + 0.5f, seg, clear);
    stitch(a, m, count);
    stitch(m, b, count);
    return;
  }
  // Width 3 gives in = 1 and out = 2: rings at -1.5, -0.5, 1.5 and 2.5, with full colour between
  // the middle two.
  int a = ring(box, -in - 0.5f, seg, clear);
  int b = ring(box, -in + 0.5f, seg, c);
  int m = ring(box, out - 0.5f, seg, c);
  int d = ring(box, out + 0.5f, seg, clear);
  stitch(a, b, count);
  stitch(b, m, count);
  stitch(m, d, count);
}

}  // namespace rt
