#pragma once
// Decoding image files into SDL surfaces: PNG (every image of the app's own)
// with libpng, which the app links to write screenshots; any other kind through
// SDL_image, opened at the first such image, as it pulls in its TIFF, WebP and
// JPEG decoders and what they need. PNG files are written by PngFile.
#include <string>

#include "runtime/Result.h"

struct SDL_Surface;

namespace rt {

// A new surface (the caller frees it) for the file at `path` or for the file's
// bytes in memory, or why it cannot be decoded.
Result<SDL_Surface*> decodeImageFile(const std::string& path);
Result<SDL_Surface*> decodeImageBytes(const std::string& bytes);

}  // namespace rt
