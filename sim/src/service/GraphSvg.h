#pragma once
// SVG charts of a device's recorded values over a range: a title with the
// zone, unit and range, a legend, value ticks with the unit, local-time ticks
// (hours or days, dates at midnight), the value line broken where the device
// did not report and, for a thermostat, its target and a lane with the periods
// its output was on. Sized in pixels by the page's "ancho" and "alto"; drawn
// only with plain SVG (no CSS, filters or scripts) and one named font, so that
// librsvg and a browser draw the same picture.
#include <ctime>
#include <span>
#include <string>

#include "devices/Sample.h"

struct GraphDesc {
  std::string type;  // a type of devices/DeviceTypes.h
  std::string zone;
  double width = 648;
  double height = 490;
  std::time_t from = 0;
  std::time_t to = 0;
};

namespace GraphSvg {

std::string render(const GraphDesc& desc, std::span<const Sample> samples);
// A chart-sized page that only carries a message (no data, refused).
std::string message(double width, double height, const std::string& text);
// Escapes text for SVG content.
std::string escape(const std::string& text);

}  // namespace GraphSvg
