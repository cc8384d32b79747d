#pragma once
// SVG charts of a device's recorded values over a range: axes with value
// ticks and unit, time ticks, the value line and, for a thermostat, its
// target and the periods its output was on. Sized in pixels by the page's
// "ancho" and "alto".
#include <ctime>
#include <span>
#include <string>

#include "devices/Sample.h"

struct GraphSpec {
  std::string type;  // ZELVO, PERSI, CONSU
  std::string zone;
  double width = 648;
  double height = 490;
  std::time_t from = 0;
  std::time_t to = 0;
};

namespace GraphSvg {

std::string render(const GraphSpec& desc, std::span<const Sample> samples);
// A chart-sized page that only carries a message (no data, refused).
std::string message(double width, double height, const std::string& text);
// Escapes text for SVG content.
std::string escape(const std::string& text);

}  // namespace GraphSvg
