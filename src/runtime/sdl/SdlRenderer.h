#pragma once
// Draws a DrawList onto an SDL_Renderer: a window's or a software surface's, with
// the same code. Square rectangles are plain fills; rounded rectangles and
// circles are rasterised once with smooth edges and drawn as textures; images
// come from asset files (scaled to their box) or from MemoryImages ("mem:" names,
// PNG, SVG or RGBA pixels); texts from SDL_ttf. An opaque image at full opacity is copied,
// not blended; on a software renderer an asset drawn at another size than its
// own is scaled once, by SDL's own linear stretch, and kept at that size. Each command's alpha applies to that command
// alone. Textures are cached per renderer: asset images by path, memory images
// by name and version, texts and shapes in bounded LRUs, so an app that changes
// its texts all day keeps a fixed number of them. A missing image draws nothing
// and is reported once.
#include <map>
#include <memory>
#include <set>
#include <string>

#include <SDL_rect.h>

#include "runtime/DrawList.h"
#include "runtime/MemoryImages.h"
#include "runtime/Result.h"
#include "runtime/sdl/SvgRaster.h"
#include "runtime/sdl/TextureLru.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace rt {

class SdlFonts;

class SdlRenderer {
 public:
  // `images` may be null: memory images then draw nothing.
  SdlRenderer(SDL_Renderer* renderer, SdlFonts& fonts, const MemoryImages* images);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // The target's pixels per canvas point and the canvas's box on it, outside
  // which nothing is drawn; until set, 1 and the 720 x 1280 box at (0, 0). Every
  // edge, shape, image and text is placed and made at the target's own pixel size.
  void setScale(float scale, SDL_Rect canvas);
  void draw(const DrawList& frame);
  // Makes now what drawing `c` at the present scale will need, so that the frame
  // that first draws it finds it made: an image decoded (its file read once) and
  // made a texture, scaled as it will be drawn; a text's texture, or with no text
  // its font opened. The caches' bounds hold as for drawing; what is made is the
  // same as drawing would make.
  void prepare(const DrawCommand& c);
  // True when `c` paints every pixel of a w x h pixel target opaquely, so that what
  // was there before it cannot show.
  bool covers(const DrawCommand& c, int w, int h);
  size_t cachedTexts() const { return texts_.size(); }
  size_t cachedTextPixels() const { return texts_.pixels(); }
  size_t cachedShapes() const { return shapes_.size(); }
  size_t cachedScaledImages() const { return scaled_.size(); }
  // Asset files decoded so far (each read from disk once a decode).
  size_t decodedAssets() const { return decodedAssets_; }

  // A screen shows up to about two hundred texts; the budget holds the ink of
  // more than a canvas full of them, so only texts no longer shown leave.
  static constexpr size_t kTextCacheBound = 384;
  static constexpr size_t kTextCachePixels = 3u << 19;
  static constexpr size_t kShapeCacheBound = 600;
  static constexpr size_t kShapeCachePixels = 16u << 20;
  // Asset images drawn at another size than their own, scaled once (software
  // renderers only: a GPU scales for nothing).
  static constexpr size_t kScaledCacheBound = 64;
  static constexpr size_t kScaledCachePixels = 4u << 20;

 private:
  using Texture = TextureLru::Entry;
  struct MemoryTexture {
    Texture t;
    uint64_t version = 0;
    int w = 0, h = 0;  // box an SVG was rasterised for
  };

  int pixelX(float x) const;
  int pixelY(float y) const;
  SDL_Rect pixelBox(float x, float y, float w, float h) const;
  void setDrawColor(Color c);
  void drawRect(const DrawCommand& c);
  void drawRounded(const DrawCommand& c, float radius);
  struct FreeSurface {
    void operator()(SDL_Surface* s) const;
  };
  using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

  void drawImage(const DrawCommand& c);
  void drawText(const DrawCommand& c);
  // The texture an image command draws at `box` (pixels), made when missing.
  const Texture* imageTexture(const DrawCommand& c, const SDL_Rect& box);
  const TextureLru::Entry* textTexture(const DrawCommand& c);
  Result<Surface> decodeAsset(const std::string& path);
  // When the asset is decoded now and `decoded` is given, its pixels are handed
  // over there, so that a scaled copy needs no second decode.
  const Texture* assetTexture(const std::string& path, Surface* decoded = nullptr);
  // `loaded`: the asset's pixels if at hand; else it is decoded again.
  const Texture* scaledAsset(const std::string& path, const Texture& full, int w, int h, SDL_Surface* loaded);
  const Texture* memoryTexture(const std::string& name, int w, int h);
  // Draws a texture unscaled with its top-left at (x, y).
  void copy(const Texture& t, int x, int y, uint8_t alpha);
  void reportOnce(const std::string& what);

  SDL_Renderer* renderer_;
  float scale_ = 1;
  int originX_ = 0, originY_ = 0;
  SDL_Rect canvas_{0, 0, 720, 1280};
  bool software_ = false;
  SdlFonts& fonts_;
  const MemoryImages* images_;
  std::map<std::string, Texture> assets_;  // a null texture marks a file that would not load
  std::map<std::string, MemoryTexture> memory_;
  TextureLru texts_{kTextCacheBound, kTextCachePixels};
  TextureLru shapes_{kShapeCacheBound, kShapeCachePixels};
  TextureLru scaled_{kScaledCacheBound, kScaledCachePixels};
  std::set<std::string> reported_;
  SvgRaster svg_;
  size_t decodedAssets_ = 0;
};

}  // namespace rt
