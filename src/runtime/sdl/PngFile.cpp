#include "runtime/sdl/PngFile.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <png.h>
#include <zlib.h>

namespace rt {

namespace {
struct PngError {
  std::string* message;
};

void onError(png_structp png, png_const_charp message) {
  auto* e = static_cast<PngError*>(png_get_error_ptr(png));
  *e->message = message ? message : "libpng error";
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// The libpng calls, apart so that no local of the caller is changed between
// setjmp and a longjmp from libpng's error handler.
bool encode(png_structp png, png_infop info, std::FILE* file, const png_const_bytep* rows, int width, int height,
            bool alpha) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  // Deflate level 1 on rows filtered by their left neighbour: flat screen
  // areas become runs of zeros, which the fastest level still packs well.
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
               PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  if (!alpha) {
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);  // drops the unused byte
  }
  png_write_rows(png, const_cast<png_bytepp>(rows), png_uint_32(height));
  png_write_end(png, nullptr);
  return true;
}
}  // namespace

Result<> writePng(const std::string& path, const uint8_t* pixels, int width, int height, int pitch, PngRows rows) {
  if (!pixels || width <= 0 || height <= 0 || pitch < width * 4) return Failure{"no pixels"};
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return Failure{"cannot open the file"};
  std::string error;
  std::vector<png_const_bytep> rowPointers(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) rowPointers[size_t(y)] = pixels + size_t(y) * size_t(pitch);
  PngError sink{&error};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  if (!ok)
    error = "out of memory";
  else
    ok = encode(png, info, file, rowPointers.data(), width, height, rows == PngRows::Rgba);
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fclose(file) != 0 && ok) {
    error = "cannot write the file";
    ok = false;
  }
  if (!ok) {
    std::remove(path.c_str());
    return Failure{error.empty() ? "cannot write the file" : error};
  }
  return Result<>::ok();
}

bool pngSignature(std::string_view bytes) {
  return bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

Result<PngPixels> readPng(std::string_view bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    return Failure{std::string("not a PNG: ") + image.message};
  // Without a gAMA or sRGB chunk (as the build writes them) colours stay as stored.
  image.format = PNG_FORMAT_RGBA;
  PngPixels out;
  out.width = int(image.width), out.height = int(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return Failure{std::string("bad PNG: ") + image.message};
  }
  return out;
}

}  // namespace rt
