#pragma once
// Where a device type's graph page goes and what size it asks the service for.
// The view is placed in canvas points; the page size ("ancho", "alto") is in the
// phone's device pixels, so it follows the real screen, not the 720 x 1280 canvas.
#include <optional>
#include <string>

#include "runtime/Platform.h"

namespace zelvo {

struct GraphPlacement {
  float x = 0, y = 0, w = 0, h = 0;      // the web view, canvas points
  double pageWidth = 0, pageHeight = 0;  // the page, device pixels
};

// Top edge of the graph below the summary block: 570 for "ZELVO", 360 for
// "PERSI" and "CONSU"; absent for any other type.
std::optional<float> graphTopEdge(const std::string& typeCode);

// Portrait: every type, below its summary. Landscape (either side): the
// thermostat only, over the whole canvas. Upside down, flat or an unknown type:
// absent.
std::optional<GraphPlacement> graphPlacement(const std::string& typeCode, const rt::DeviceInfo& device);

// The graph page path of a device type, "" for an unknown type.
std::string graphPath(const std::string& typeCode);

}  // namespace zelvo
