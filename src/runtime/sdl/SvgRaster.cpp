#include "runtime/sdl/SvgRaster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace rt {

std::optional<Bitmap> rasteriseSvg(const std::string& bytes, int width, int height) {
  if (width <= 0 || height <= 0 || bytes.empty()) return std::nullopt;
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error);
  if (!handle) {
    if (error) g_error_free(error);
    return std::nullopt;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, double(width), double(height)};
  bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
  if (error) g_error_free(error);
  cairo_destroy(cr);
  g_object_unref(handle);
  std::optional<Bitmap> result;
  if (ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    Bitmap b;
    b.width = width;
    b.height = height;
    b.pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
      for (int x = 0; x < width; ++x) {
        // Cairo keeps premultiplied native-endian ARGB words.
        uint32_t p = row[x];
        uint32_t a = p >> 24;
        Color c{0, 0, 0, uint8_t(a)};
        if (a > 0) {
          c.r = uint8_t((((p >> 16) & 0xff) * 255 + a / 2) / a);
          c.g = uint8_t((((p >> 8) & 0xff) * 255 + a / 2) / a);
          c.b = uint8_t(((p & 0xff) * 255 + a / 2) / a);
        }
        b.pixels[size_t(y) * size_t(width) + size_t(x)] = c;
      }
    }
    result = std::move(b);
  }
  cairo_surface_destroy(surface);
  return result;
}

}  // namespace rt
