/*
 * Renders an SVG into a bitmap of straight-alpha pixels, calling librsvg, GLib and cairo through
 * function pointers bound on the first request. Each request parses the bytes into a handle, has
 * cairo paint into the bitmap's own memory and then converts that memory word by word. Unusable
 * input, a library that did not bind or a failed render gives nullopt. No pointer in the table may
 * be called before load() has returned true.
 */
#include "runtime/sdl/SvgRaster.h"

#include <algorithm>
#include <cstring>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "runtime/backend/BackendLog.h"
#include "runtime/backend/SharedLibrary.h"

namespace rt {

// The librsvg, GLib and cairo calls used here, found through librsvg (which
// depends on the other two).
struct SvgRaster::Rsvg {
  SharedLibrary library{"librsvg-2.so.2"};
  // `tried` makes the first outcome final for this object: after a failure, later calls return
  // false without binding or logging again.
  bool tried = false, ready = false;
  decltype(rsvg_handle_new_from_data)* newFromData = nullptr;
  decltype(rsvg_handle_render_document)* renderDocument = nullptr;
  decltype(g_error_free)* errorFree = nullptr;
  decltype(g_object_unref)* objectUnref = nullptr;
  decltype(cairo_image_surface_create_for_data)* surfaceForData = nullptr;
  decltype(cairo_create)* create = nullptr;
  decltype(cairo_destroy)* destroy = nullptr;
  decltype(cairo_surface_status)* surfaceStatus = nullptr;
  decltype(cairo_surface_flush)* surfaceFlush = nullptr;
  decltype(cairo_surface_destroy)* surfaceDestroy = nullptr;

  bool load() {
    if (tried) return ready;
    tried = true;
    // The chain stops at the first name that does not bind, leaving the later pointers null, so
    // `ready` stands for the whole set.
    ready = library.bind(newFromData, "rsvg_handle_new_from_data") &&
            library.bind(renderDocument, "rsvg_handle_render_document") && library.bind(errorFree, "g_error_free") &&
            library.bind(objectUnref, "g_object_unref") &&
            library.bind(surfaceForData, "cairo_image_surface_create_for_data") &&
            library.bind(create, "cairo_create") && library.bind(destroy, "cairo_destroy") &&
            library.bind(surfaceStatus, "cairo_surface_status") && library.bind(surfaceFlush, "cairo_surface_flush") &&
            library.bind(surfaceDestroy, "cairo_surface_destroy");
    if (!ready) backendLog("svg: no librsvg (" + library.error() + ")");
    return ready;
  }
};

namespace {
// Straight from premultiplied channels, rounded: (c * 255 + a / 2) / a for
// every alpha a and channel c, 0 for a = 0. Looked up, not divided, per pixel.
class Unpremultiply {
 public:
  static const Unpremultiply& table() {
    static const Unpremultiply t;
    return t;
  }
  const uint8_t* forAlpha(uint32_t a) const { return values_[a]; }

 private:
  Unpremultiply() {
    // Starting at 1 avoids dividing by zero and leaves row 0 all zeros. For a = 128, c = 64 gives
    // (16320 + 64) / 128 = 128. A channel above its alpha would pass 255, hence the min.
    for (uint32_t a = 1; a < 256; ++a)
      for (uint32_t c = 0; c < 256; ++c) values_[a][c] = uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
  }
  uint8_t values_[256][256] = {};
};
}  // namespace

SvgRaster::SvgRaster() : rsvg_(std::make_unique<Rsvg>()) {}
// Defined here because unique_ptr needs the complete Rsvg to delete it, and the header only
// declares it.
SvgRaster::~SvgRaster() = default;

std::optional<Bitmap> SvgRaster::rasterise(const std::string& bytes, int width, int height) {
  if (width <= 0 || height <= 0 || bytes.empty()) return std::nullopt;
  Rsvg& r = *rsvg_;
  if (!r.load()) return std::nullopt;
  GError* error = nullptr;
  RsvgHandle* handle = r.newFromData(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error);
  if (!handle) {
    if (error) r.errorFree(error);
    return std::nullopt;
  }
  // Cairo draws straight into the bitmap's pixels, as premultiplied
  // native-endian ARGB words, which are then made straight RGBA in place.
  Bitmap b;
  b.width = width;
  b.height = height;
  // Cairo draws over what is there: the box starts fully transparent.
  b.pixels.assign(size_t(width) * size_t(height), Color{0, 0, 0, 0});
  static_assert(sizeof(Color) == sizeof(uint32_t));
  // The surface borrows the bitmap's memory, so the pixels must not be reallocated while cairo may
  // still draw. The stride of width * 4 relies on the size asserted above.
  cairo_surface_t* surface = r.surfaceForData(reinterpret_cast<unsigned char*>(b.pixels.data()), CAIRO_FORMAT_ARGB32,
                                              width, height, width * 4);
  cairo_t* cr = r.create(surface);
  RsvgRectangle viewport{0, 0, double(width), double(height)};
  bool ok = r.renderDocument(handle, cr, &viewport, &error);
  if (error) r.errorFree(error);
  r.destroy(cr);
  r.objectUnref(handle);
  std::optional<Bitmap> result;
  if (ok && r.surfaceStatus(surface) == CAIRO_STATUS_SUCCESS) {
    r.surfaceFlush(surface);
    const Unpremultiply& straight = Unpremultiply::table();
    Color* out = b.pixels.data();
    for (size_t i = 0, n = b.pixels.size(); i < n; ++i) {
      // Copied out through memcpy because the memory holds Color objects, not integers. The word
      // 0x80402000 has a = 128 and red 64, green 32, blue 0, which become 128, 64 and 0.
      uint32_t p;
      std::memcpy(&p, &out[i], sizeof p);
      const uint32_t a = p >> 24;
      // At full alpha premultiplied and straight channels are equal, so the lookup is skipped.
      if (a == 255) {
        out[i] = Color{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255};
      } else {
        const uint8_t* to = straight.forAlpha(a);
        out[i] = Color{to[(p >> 16) & 0xff], to[(p >> 8) & 0xff], to[p & 0xff], uint8_t(a)};
      }
    }
    result = std::move(b);
  }
  r.surfaceDestroy(surface);
  return result;
}

}  // namespace rt
