#pragma once
// Triangles for filled and outlined boxes with round corners (circles are boxes
// whose corner radius is half their side). Every edge gets a ring one pixel wide
// that fades to alpha 0, so curves look smooth on renderers without
// multisampling. Outlines are centred on the edge: floor(width / 2) inside, the
// rest outside. Vertices carry the colour in SDL_Color's layout, so a renderer
// can hand them over without copying.
#include <vector>

#include "runtime/Color.h"

namespace rt {

struct MeshVertex {
  float x = 0, y = 0;
  Color color;
};

class ShapeMesh {
 public:
  void addFill(float x, float y, float w, float h, float radius, Color c);
  void addStroke(float x, float y, float w, float h, float radius, float width, Color c);
  void clear();
  bool empty() const { return indices_.empty(); }
  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

 private:
  struct Box {
    float x, y, w, h, r;
  };
  // Appends the outline of `box` grown by `d` (negative: shrunk); returns the
  // index of its first vertex. All outlines of one shape have the same count.
  int ring(const Box& box, float d, int seg, Color c);
  void stitch(int a, int b, int count);
  static int segments(float radius);

  std::vector<MeshVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace rt
