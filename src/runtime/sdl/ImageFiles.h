#pragma once
// Decoding image files into SDL surfaces through SDL_image, opened at the first
// image: SDL_image pulls in its TIFF, WebP and JPEG decoders and what they
// need, which a run that draws nothing (headless, no screenshot) never loads.
// PNG files are written by PngFile, not here.
#include <string>

#include "runtime/Result.h"

struct SDL_Surface;

namespace rt {

// A new surface (the caller frees it) for the file at `path` or for the file's
// bytes in memory, or why it cannot be decoded.
Result<SDL_Surface*> decodeImageFile(const std::string& path);
Result<SDL_Surface*> decodeImageBytes(const std::string& bytes);

}  // namespace rt
