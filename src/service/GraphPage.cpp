/*
 * Combines a device type's table entry with the phone's orientation and pixel size to place the
 * graph view and size the page it requests.
 */
#include "service/GraphPage.h"

#include "core/DeviceTable.h"

namespace zelvo {

std::optional<float> graphTopEdge(const std::string& typeCode) {
  const DeviceType* t = deviceTypeOf(typeCode);
  if (!t) return std::nullopt;
  return t->graphTop;
}

std::optional<GraphPlacement> graphPlacement(const std::string& typeCode, const rt::DeviceInfo& device) {
  const std::optional<float> top = graphTopEdge(typeCode);
  if (!top) return std::nullopt;
  const double pw = device.pixelWidth, ph = device.pixelHeight;
  // The lookup cannot fail here, because `graphTopEdge` has already returned absent for a type not
  // in the table.
  const bool tall = deviceTypeOf(typeCode)->graphTall;
  switch (device.orientation) {
    case rt::Orientation::Portrait: {
      GraphPlacement p{.x = 0, .y = *top, .w = 740, .h = 1280 - *top - 80};
      // Whole-number factors first, so that 1080 x 1920 gives 972 and not 972.0000000000001.
      p.pageWidth = pw * 9 / 10;
      // With 1920 pixels of height, a tall type with top 570 gets 855 - 80 = 775, and another type
      // with top 360 gets 1380 - 295 = 1085.
      p.pageHeight = tall ? ph * *top / 1280 - 80 : ph * (1280 - *top) / 1280 - 295;
      return p;
    }
    case rt::Orientation::LandscapeLeft:
    case rt::Orientation::LandscapeRight:
      if (!tall) return std::nullopt;
      // Width and height trade places: 1080 x 1920 gives a page of 1689.6 x 518.4.
      return GraphPlacement{
          .x = 0, .y = 0, .w = 1300, .h = 740, .pageWidth = ph * 88 / 100, .pageHeight = pw * 48 / 100};
    default:
      return std::nullopt;
  }
}

std::string graphPath(const std::string& typeCode) {
  const DeviceType* t = deviceTypeOf(typeCode);
  return t ? std::string(t->graphPath) : "";
}

}  // namespace zelvo
