#include "runtime/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <SDL.h>
#include <SDL_ttf.h>

#include "runtime/backend/BackendLog.h"
#include "runtime/sdl/ImageFiles.h"
#include "runtime/sdl/SdlFonts.h"
#include "runtime/sdl/ShapeRaster.h"
#include "runtime/sdl/SvgRaster.h"

namespace rt {

namespace {
constexpr size_t kMaxScaledPixels = 720 * 1280;
// Below this a split copy's extra calls cost more than the blending they save.
constexpr size_t kMinSolidPixels = 2048;

uint8_t scaled(uint8_t a, float alpha) { return uint8_t(std::clamp(std::lround(float(a) * alpha), 0L, 255L)); }

Color times(Color c, float alpha) {
  c.a = scaled(c.a, alpha);
  return c;
}

SDL_Texture* toTexture(SDL_Renderer* r, SDL_Surface* s) {
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

SDL_Texture* toTexture(SDL_Renderer* r, const Bitmap& b) {
  if (b.width <= 0 || b.height <= 0) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color*>(b.pixels.data()), b.width, b.height, 32,
                                                      b.width * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Texture* t = toTexture(r, s);
  if (s) SDL_FreeSurface(s);
  return t;
}

// A large box of pixels with alpha 255: the longest opaque run of the middle
// row, grown up and down while every pixel under it stays opaque. `alphaAt`
// reads one pixel's alpha. Empty when the middle row has no opaque pixel.
template <class AlphaAt>
TextureLru::Box solidPart(int w, int h, AlphaAt alphaAt) {
  TextureLru::Box b;
  if (w <= 0 || h <= 0) return b;
  const int mid = h / 2;
  for (int x = 0; x < w;) {
    if (alphaAt(x, mid) != 255) {
      ++x;
      continue;
    }
    int end = x;
    while (end < w && alphaAt(end, mid) == 255) ++end;
    if (end - x > b.w) b.x = x, b.w = end - x;
    x = end;
  }
  if (b.w == 0) return b;
  auto rowSolid = [&](int y) {
    for (int x = b.x; x < b.x + b.w; ++x)
      if (alphaAt(x, y) != 255) return false;
    return true;
  };
  int top = mid, bottom = mid + 1;
  while (top > 0 && rowSolid(top - 1)) --top;
  while (bottom < h && rowSolid(bottom)) ++bottom;
  b.y = top, b.h = bottom - top;
  return b;
}

// The solid part of a surface of any format.
TextureLru::Box solidPart(SDL_Surface* s) {
  if (!SDL_ISPIXELFORMAT_ALPHA(s->format->format) && SDL_HasColorKey(s) == SDL_FALSE) return {0, 0, s->w, s->h};
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return {};
  SDL_LockSurface(argb);
  TextureLru::Box b = solidPart(argb->w, argb->h, [argb](int x, int y) {
    return static_cast<const uint32_t*>(argb->pixels)[y * (argb->pitch / 4) + x] >> 24;
  });
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return b;
}

// The smallest box holding every pixel of an ARGB8888 surface that is not fully
// transparent; empty when there is none.
SDL_Rect inkBox(SDL_Surface* s) {
  int x0 = s->w, y0 = s->h, x1 = 0, y1 = 0;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (row[x] >> 24) {
        x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
      }
  }
  if (x1 <= x0 || y1 <= y0) return SDL_Rect{0, 0, 0, 0};
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

void appendColor(std::string& key, Color c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
  key += buf;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlFonts& fonts, const MemoryImages* images)
    : renderer_(renderer), fonts_(fonts), images_(images) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
  for (auto& [path, t] : assets_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  for (auto& [name, m] : memory_)
    if (m.t.texture) SDL_DestroyTexture(m.t.texture);
}

void SdlRenderer::setScale(float scale, SDL_Rect canvas) {
  scale_ = scale > 0 ? scale : 1;
  originX_ = canvas.x, originY_ = canvas.y;
  canvas_ = canvas;
}

int SdlRenderer::pixelX(float x) const { return originX_ + int(std::lround(x * scale_)); }
int SdlRenderer::pixelY(float y) const { return originY_ + int(std::lround(y * scale_)); }

SDL_Rect SdlRenderer::pixelBox(float x, float y, float w, float h) const {
  // Each edge is rounded on its own: boxes that meet on the canvas meet on the
  // target at any scale, with no pixel between them and none drawn twice.
  const int x0 = pixelX(x), y0 = pixelY(y);
  return SDL_Rect{x0, y0, pixelX(x + w) - x0, pixelY(y + h) - y0};
}

void SdlRenderer::reportOnce(const std::string& what) {
  if (reported_.insert(what).second) backendLog("renderer: " + what);
}

void SdlRenderer::draw(const DrawList& frame) {
  // A memory image that is gone (a closed web page) no longer keeps its texture.
  for (auto it = memory_.begin(); it != memory_.end();) {
    if (images_ && images_->find(it->first)) {
      ++it;
      continue;
    }
    if (it->second.t.texture) SDL_DestroyTexture(it->second.t.texture);
    it = memory_.erase(it);
  }
  bool clipping = true;
  SDL_RenderSetClipRect(renderer_, &canvas_);
  for (const DrawCommand& c : frame) {
    if (c.alpha <= 0) continue;
    if (c.clipped) {
      const SDL_Rect box = pixelBox(c.clipX, c.clipY, c.clipW, c.clipH);
      SDL_Rect inside{0, 0, 0, 0};
      if (!SDL_IntersectRect(&box, &canvas_, &inside)) continue;
      SDL_RenderSetClipRect(renderer_, &inside);
      clipping = true;
    } else if (clipping) {
      SDL_RenderSetClipRect(renderer_, &canvas_);
      clipping = false;
    }
    switch (c.kind) {
      case DrawKind::Rect:
        drawRect(c);
        break;
      case DrawKind::RoundedRect:
        if (c.radius > 0)
          drawRounded(c, c.radius);
        else
          drawRect(c);
        break;
      case DrawKind::Circle:
        drawRounded(c, std::min(c.w, c.h) / 2);
        break;
      case DrawKind::Image:
        drawImage(c);
        break;
      case DrawKind::Text:
        drawText(c);
        break;
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

bool SdlRenderer::covers(const DrawCommand& c, int w, int h) {
  if (c.alpha < 1 || c.clipped) return false;
  const SDL_Rect box = pixelBox(c.x, c.y, c.w, c.h);
  const bool whole = box.x <= 0 && box.y <= 0 && box.x + box.w >= w && box.y + box.h >= h;
  if (c.kind == DrawKind::Rect || (c.kind == DrawKind::RoundedRect && c.radius <= 0))
    return c.hasFill && c.fill.a == 255 && whole;
  if (c.kind != DrawKind::Image || c.image.empty() || MemoryImages::isMemoryName(c.image)) return false;
  const Texture* t = assetTexture(c.image);
  return t && t->opaque() && whole;
}

void SdlRenderer::setDrawColor(Color c) {
  // Blending an opaque colour changes nothing but costs a per-pixel pass on a
  // software surface; a plain fill is a memset.
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
}

void SdlRenderer::drawRect(const DrawCommand& c) {
  if (c.hasFill) {
    setDrawColor(times(c.fill, c.alpha));
    const SDL_Rect box = pixelBox(c.x, c.y, c.w, c.h);
    if (box.w > 0 && box.h > 0) SDL_RenderFillRect(renderer_, &box);
  }
  if (c.strokeWidth > 0) {
    setDrawColor(times(c.stroke, c.alpha));
    const float in = std::floor(c.strokeWidth / 2), out = c.strokeWidth - in, sw = c.strokeWidth;
    const SDL_Rect o = pixelBox(c.x - out, c.y - out, c.w + 2 * out, c.h + 2 * out);
    // The inner edge, at least a pixel in from the outer one, so a thin outline
    // stays visible when the target is smaller than the canvas.
    const int left = std::max(o.x + 1, pixelX(c.x - out + sw)),
              right = std::min(o.x + o.w - 1, pixelX(c.x + c.w + out - sw));
    const int top = std::max(o.y + 1, pixelY(c.y - out + sw)),
              bottom = std::min(o.y + o.h - 1, pixelY(c.y + c.h + out - sw));
    SDL_Rect sides[4] = {{o.x, o.y, o.w, top - o.y},
                         {o.x, bottom, o.w, o.y + o.h - bottom},
                         {o.x, top, left - o.x, bottom - top},
                         {right, top, o.x + o.w - right, bottom - top}};
    SDL_RenderFillRects(renderer_, sides, bottom > top ? 4 : 2);
  }
}

void SdlRenderer::drawRounded(const DrawCommand& c, float radius) {
  if (c.w <= 0 || c.h <= 0 || (!c.hasFill && c.strokeWidth <= 0)) return;
  // Rasterised at the target's own size, so its edges stay smooth at any scale.
  // Positions are kept to a quarter pixel, so a moving shape reuses few textures.
  const float qx = std::round((float(originX_) + c.x * scale_) * 4) / 4;
  const float qy = std::round((float(originY_) + c.y * scale_) * 4) / 4;
  float ix = std::floor(qx), iy = std::floor(qy);
  ShapeDesc desc;
  desc.w = c.w * scale_, desc.h = c.h * scale_, desc.radius = radius * scale_;
  desc.fracX = qx - ix, desc.fracY = qy - iy;
  if (c.hasFill) desc.fill = c.fill;
  desc.strokeWidth = c.strokeWidth * scale_;
  desc.stroke = c.stroke;

  char buf[128];
  std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f,%.2f,%.2f,%.3f,", desc.w, desc.h, desc.radius, desc.fracX, desc.fracY,
                desc.strokeWidth);
  std::string key = buf;
  if (desc.fill) appendColor(key, *desc.fill);
  key += ',';
  if (desc.strokeWidth > 0) appendColor(key, desc.stroke);

  const TextureLru::Entry* e = shapes_.find(key);
  if (!e) {
    ShapeImage image = rasteriseShape(desc);
    TextureLru::Entry made;
    made.texture = toTexture(renderer_, image.pixels);
    made.w = image.pixels.width, made.h = image.pixels.height;
    made.solid = solidPart(made.w, made.h, [&image](int x, int y) { return image.pixels.at(x, y).a; });
    e = shapes_.insert(key, made);
  }
  if (!e->texture) return;
  int pad = shapeMargin(desc);
  copy(*e, int(ix) - pad, int(iy) - pad, scaled(255, c.alpha));
}

void SdlRenderer::copy(const Texture& t, int x, int y, uint8_t alpha) {
  SDL_SetTextureAlphaMod(t.texture, alpha);
  const TextureLru::Box& s = t.solid;
  // Blending a pixel of alpha 255 at full opacity gives the source pixel, so
  // the solid part is copied and only the rest is blended: on a software
  // surface a copy is several times cheaper. A GPU blends for nothing.
  const bool split = alpha == 255 && size_t(s.w) * size_t(s.h) >= kMinSolidPixels && (software_ || t.opaque());
  if (!split) {
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_Rect box{x, y, t.w, t.h};
    SDL_RenderCopy(renderer_, t.texture, nullptr, &box);
    return;
  }
  SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
  SDL_Rect from{s.x, s.y, s.w, s.h}, to{x + s.x, y + s.y, s.w, s.h};
  SDL_RenderCopy(renderer_, t.texture, &from, &to);
  if (t.opaque()) return;
  SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
  const SDL_Rect around[4] = {{0, 0, t.w, s.y},
                              {0, s.y + s.h, t.w, t.h - s.y - s.h},
                              {0, s.y, s.x, s.h},
                              {s.x + s.w, s.y, t.w - s.x - s.w, s.h}};
  for (const SDL_Rect& r : around) {
    if (r.w <= 0 || r.h <= 0) continue;
    SDL_Rect dst{x + r.x, y + r.y, r.w, r.h};
    SDL_RenderCopy(renderer_, t.texture, &r, &dst);
  }
}

void SdlRenderer::FreeSurface::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

Result<SdlRenderer::Surface> SdlRenderer::decodeAsset(const std::string& path) {
  ++decodedAssets_;
  auto decoded = decodeImageFile(fonts_.assetsDir() + "/" + path);
  if (!decoded) return Failure{decoded.reason()};
  return Surface(decoded.value());
}

const SdlRenderer::Texture* SdlRenderer::assetTexture(const std::string& path, Surface* decoded) {
  auto it = assets_.find(path);
  if (it == assets_.end()) {
    Texture t;
    auto s = decodeAsset(path);
    if (s) {
      SDL_Surface* pixels = s.value().get();
      t.w = pixels->w, t.h = pixels->h;
      t.solid = solidPart(pixels);
      t.texture = toTexture(renderer_, pixels);
    }
    if (!t.texture)
      reportOnce("cannot load image " + fonts_.assetsDir() + "/" + path + ": " + (s ? "no texture" : s.reason()));
    it = assets_.emplace(path, t).first;
    if (decoded && t.texture) *decoded = std::move(s.value());
  }
  return it->second.texture ? &it->second : nullptr;
}

const SdlRenderer::Texture* SdlRenderer::memoryTexture(const std::string& name, int w, int h) {
  const MemoryImage* m = images_ ? images_->find(name) : nullptr;
  if (!m) return nullptr;
  bool svg = m->type == "svg";
  auto it = memory_.find(name);
  if (it != memory_.end() && it->second.version == m->version && (!svg || (it->second.w == w && it->second.h == h)))
    return it->second.t.texture ? &it->second.t : nullptr;
  if (it != memory_.end()) {
    if (it->second.t.texture) SDL_DestroyTexture(it->second.t.texture);
    memory_.erase(it);
  }
  MemoryTexture mt;
  mt.version = m->version;
  mt.w = w, mt.h = h;
  // SVG pages are rasterised at their box's size, so they stay sharp.
  std::optional<Bitmap> pixels;
  if (svg) {
    pixels = svg_.rasterise(m->bytes, w, h);
  } else if (m->type == "rgba") {
    if (m->width > 0 && m->height > 0 && m->bytes.size() == size_t(m->width) * size_t(m->height) * 4) {
      pixels = Bitmap{m->width, m->height, std::vector<Color>(size_t(m->width) * size_t(m->height))};
      std::memcpy(pixels->pixels.data(), m->bytes.data(), m->bytes.size());
    }
  } else {
    pixels = Bitmap::decode(m->bytes);
  }
  if (pixels) {
    mt.t.texture = toTexture(renderer_, *pixels);
    mt.t.w = pixels->width, mt.t.h = pixels->height;
    // A page on an opaque background is then copied, not blended, every frame.
    mt.t.solid = solidPart(mt.t.w, mt.t.h, [&pixels](int x, int y) { return pixels->at(x, y).a; });
  }
  if (!mt.t.texture) reportOnce("cannot decode memory image " + name);
  it = memory_.emplace(name, mt).first;
  return it->second.t.texture ? &it->second.t : nullptr;
}

const SdlRenderer::Texture* SdlRenderer::scaledAsset(const std::string& path, const Texture& full, int w, int h,
                                                     SDL_Surface* loaded) {
  std::string key = path + '\x1f' + std::to_string(w) + 'x' + std::to_string(h);
  if (const Texture* t = scaled_.find(key)) return t->texture ? t : nullptr;
  // The stretch the software renderer does for a scaled copy (linear, in the
  // texture's own pixel format: the result depends on it), done once: drawing
  // the result unscaled gives the same pixels.
  Texture made;
  Uint32 format = 0;
  if (SDL_QueryTexture(full.texture, &format, nullptr, nullptr, nullptr) != 0 || SDL_BYTESPERPIXEL(format) != 4)
    return nullptr;
  // The pixels just decoded for the full texture when there are any; else the
  // file is decoded again.
  Surface own;
  if (!loaded) {
    if (auto again = decodeAsset(path)) own = std::move(again.value());
    loaded = own.get();
  }
  SDL_Surface* converted = loaded ? SDL_ConvertSurfaceFormat(loaded, format, 0) : nullptr;
  SDL_Surface* box = converted ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format) : nullptr;
  if (box && SDL_SoftStretchLinear(converted, nullptr, box, nullptr) == 0) {
    made.texture = toTexture(renderer_, box);
    made.w = w, made.h = h;
    // Linear stretching keeps the inside of an opaque area opaque, not its edges.
    made.solid = full.opaque() ? TextureLru::Box{0, 0, w, h} : solidPart(box);
  }
  if (box) SDL_FreeSurface(box);
  if (converted) SDL_FreeSurface(converted);
  const Texture* t = scaled_.insert(key, made);
  return t->texture ? t : nullptr;
}

const SdlRenderer::Texture* SdlRenderer::imageTexture(const DrawCommand& c, const SDL_Rect& box) {
  if (MemoryImages::isMemoryName(c.image)) return memoryTexture(c.image, box.w, box.h);
  Surface decoded;
  const Texture* t = assetTexture(c.image, &decoded);
  if (!t) return nullptr;
  // Boxes larger than the canvas stay with the per-frame stretch: kept, they
  // would crowd the cache out.
  const bool resized = box.w != t->w || box.h != t->h;
  if (software_ && resized && size_t(box.w) * size_t(box.h) <= kMaxScaledPixels)
    if (const Texture* s = scaledAsset(c.image, *t, box.w, box.h, decoded.get())) t = s;
  return t;
}

void SdlRenderer::drawImage(const DrawCommand& c) {
  if (c.w <= 0 || c.h <= 0 || c.image.empty()) return;
  SDL_Rect box = pixelBox(c.x, c.y, c.w, c.h);
  if (box.w <= 0 || box.h <= 0) return;
  const Texture* t = imageTexture(c, box);
  if (!t) return;
  const uint8_t alpha = scaled(255, c.alpha);
  if (box.w == t->w && box.h == t->h) {
    copy(*t, box.x, box.y, alpha);
    return;
  }
  SDL_SetTextureBlendMode(t->texture, t->opaque() && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(t->texture, alpha);
  SDL_RenderCopy(renderer_, t->texture, nullptr, &box);
}

void SdlRenderer::prepare(const DrawCommand& c) {
  switch (c.kind) {
    case DrawKind::Image: {
      if (c.image.empty()) return;
      const SDL_Rect box = pixelBox(c.x, c.y, c.w, c.h);
      if (box.w > 0 && box.h > 0) imageTexture(c, box);
      return;
    }
    case DrawKind::Text:
      if (c.text.empty())
        fonts_.font(c.font, c.fontSize * scale_);
      else
        textTexture(c);
      return;
    case DrawKind::Rect:
    case DrawKind::RoundedRect:
    case DrawKind::Circle:
      return;  // made as they are drawn, from nothing on disk
  }
}

const TextureLru::Entry* SdlRenderer::textTexture(const DrawCommand& c) {
  // Rendered in its colour: a colour-modulated blit is three times slower on a
  // software surface than a plain blended one.
  std::string key = c.font;
  key += '\x1f';
  const float size = c.fontSize * scale_;
  key += std::to_string(SdlFonts::pointSize(size));
  key += '\x1f';
  appendColor(key, Color{c.fill.r, c.fill.g, c.fill.b, 255});
  key += '\x1f';
  key += c.text;
  const TextureLru::Entry* e = texts_.find(key);
  if (!e) {
    TTF_Font* font = fonts_.font(c.font, size);
    if (!font) return nullptr;
    TextureLru::Entry made;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, c.text.c_str(), SDL_Color{c.fill.r, c.fill.g, c.fill.b, 255});
    if (s && s->format->format == SDL_PIXELFORMAT_ARGB8888) {
      // Only the inked part is kept: the line's empty rows and margins would be
      // blended for nothing every frame. A blank text keeps no texture at all.
      SDL_Rect ink = inkBox(s);
      auto* first = static_cast<uint8_t*>(s->pixels) + ink.y * s->pitch + ink.x * 4;
      if (SDL_Surface* part = ink.w > 0 ? SDL_CreateRGBSurfaceWithFormatFrom(first, ink.w, ink.h, 32, s->pitch,
                                                                             SDL_PIXELFORMAT_ARGB8888)
                                        : nullptr) {
        made.texture = toTexture(renderer_, part);
        made.w = ink.w, made.h = ink.h, made.dx = ink.x, made.dy = ink.y;
        SDL_FreeSurface(part);
      }
    } else if (s) {
      made.texture = toTexture(renderer_, s);
      made.w = s->w, made.h = s->h;
    }
    if (s) SDL_FreeSurface(s);
    e = texts_.insert(key, made);
  }
  return e;
}

void SdlRenderer::drawText(const DrawCommand& c) {
  if (c.text.empty()) return;
  const TextureLru::Entry* e = textTexture(c);
  if (!e || !e->texture) return;
  // At small pixel sizes hinted glyphs come out wider than the text measured on
  // the canvas, and a text placed after another would run into it: the ink is
  // squeezed into the measured width.
  const float room = c.w * scale_;
  if (room > 0 && float(e->dx + e->w) > room + 1) {
    const float squeeze = room / float(e->dx + e->w);
    SDL_SetTextureBlendMode(e->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(e->texture, scaled(c.fill.a, c.alpha));
    const SDL_Rect box{pixelX(c.x) + int(std::lround(float(e->dx) * squeeze)), pixelY(c.y) + e->dy,
                       std::max(1, int(std::lround(float(e->w) * squeeze))), e->h};
    SDL_RenderCopy(renderer_, e->texture, nullptr, &box);
    return;
  }
  copy(*e, pixelX(c.x) + e->dx, pixelY(c.y) + e->dy, scaled(c.fill.a, c.alpha));
}

}  // namespace rt
