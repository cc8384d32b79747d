#pragma once
// The graph pages served over plain HTTP: one path per device type, an HTML
// page with the SVG chart of the device's samples over "inicio".."fin", sized by
// "ancho"/"alto", and a script that colours its background once loaded; the bare
// SVG when the query ends in "&formato=svg".
// Leniently a missing or unreadable size falls back to 648 x 490 and sizes
// are held within 100..4000.
#include "server/Router.h"
#include "world/World.h"

class GraphPages {
 public:
  // Strict: a path serves only its own device type, at the size asked.
  GraphPages(World& world, bool strict) : world_(world), strict_(strict) {}
  void install(Router& router);

  Reply page(const Query& q, const DeviceType& type);

 private:
  World& world_;
  bool strict_;
};
