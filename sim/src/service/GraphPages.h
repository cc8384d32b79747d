#pragma once
// The graph pages served over plain HTTP: one path per device type, an SVG
// of the device's samples over "inicio".."fin", sized by "ancho"/"alto".
#include "server/Router.h"
#include "world/World.h"

class GraphPages {
public:
  explicit GraphPages(World& world) : world_(world) {}
  void install(Router& router);

  Reply page(const Query& q);

private:
  World& world_;
};
