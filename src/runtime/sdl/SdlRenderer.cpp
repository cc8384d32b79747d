#include "runtime/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "runtime/desktop/BackendLog.h"
#include "runtime/sdl/SdlFonts.h"
#include "runtime/sdl/ShapeRaster.h"
#include "runtime/sdl/SvgRaster.h"

namespace rt {

namespace {
uint8_t scaled(uint8_t a, float alpha) { return uint8_t(std::clamp(std::lround(float(a) * alpha), 0L, 255L)); }

Color times(Color c, float alpha) {
  c.a = scaled(c.a, alpha);
  return c;
}

SDL_Rect pixelBox(float x, float y, float w, float h) {
  int x0 = int(std::lround(x)), y0 = int(std::lround(y));
  return SDL_Rect{x0, y0, int(std::lround(x + w)) - x0, int(std::lround(y + h)) - y0};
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

void appendColor(std::string& key, Color c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
  key += buf;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlFonts& fonts, const MemoryImages* images)
    : renderer_(renderer), fonts_(fonts), images_(images) {}

SdlRenderer::~SdlRenderer() {
  for (auto& [path, t] : assets_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  for (auto& [name, m] : memory_)
    if (m.t.texture) SDL_DestroyTexture(m.t.texture);
}

void SdlRenderer::reportOnce(const std::string& what) {
  if (reported_.insert(what).second) backendLog("renderer: " + what);
}

void SdlRenderer::draw(const DrawList& frame) {
  bool clipping = false;
  for (const DrawCommand& c : frame) {
    if (c.alpha <= 0) continue;
    if (c.clipped) {
      const SDL_Rect box = pixelBox(c.clipX, c.clipY, c.clipW, c.clipH);
      SDL_RenderSetClipRect(renderer_, &box);
      clipping = true;
    } else if (clipping) {
      SDL_RenderSetClipRect(renderer_, nullptr);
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
  if (clipping) SDL_RenderSetClipRect(renderer_, nullptr);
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
    SDL_FRect box{c.x, c.y, c.w, c.h};
    SDL_RenderFillRectF(renderer_, &box);
  }
  if (c.strokeWidth > 0) {
    setDrawColor(times(c.stroke, c.alpha));
    float in = std::floor(c.strokeWidth / 2), out = c.strokeWidth - in;
    float x0 = c.x - out, y0 = c.y - out, w = c.w + 2 * out, h = c.h + 2 * out, sw = c.strokeWidth;
    SDL_FRect sides[4] = {{x0, y0, w, sw},
                          {x0, y0 + h - sw, w, sw},
                          {x0, y0 + sw, sw, h - 2 * sw},
                          {x0 + w - sw, y0 + sw, sw, h - 2 * sw}};
    SDL_RenderFillRectsF(renderer_, sides, h > 2 * sw ? 4 : 2);
  }
}

void SdlRenderer::drawRounded(const DrawCommand& c, float radius) {
  if (c.w <= 0 || c.h <= 0 || (!c.hasFill && c.strokeWidth <= 0)) return;
  // Positions are kept to a quarter pixel, so a moving shape reuses few textures.
  float qx = std::round(c.x * 4) / 4, qy = std::round(c.y * 4) / 4;
  float ix = std::floor(qx), iy = std::floor(qy);
  ShapeDesc desc;
  desc.w = c.w, desc.h = c.h, desc.radius = radius;
  desc.fracX = qx - ix, desc.fracY = qy - iy;
  if (c.hasFill) desc.fill = c.fill;
  desc.strokeWidth = c.strokeWidth;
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
    TextureLru::Entry made{toTexture(renderer_, image.pixels), image.pixels.width, image.pixels.height};
    e = shapes_.insert(key, made);
  }
  if (!e->texture) return;
  int pad = shapeMargin(desc);
  SDL_SetTextureAlphaMod(e->texture, scaled(255, c.alpha));
  SDL_Rect box{int(ix) - pad, int(iy) - pad, e->w, e->h};
  SDL_RenderCopy(renderer_, e->texture, nullptr, &box);
}

const SdlRenderer::Texture* SdlRenderer::assetTexture(const std::string& path) {
  auto it = assets_.find(path);
  if (it == assets_.end()) {
    std::string file = fonts_.assetsDir() + "/" + path;
    Texture t;
    SDL_Surface* s = IMG_Load(file.c_str());
    if (s) {
      t.w = s->w, t.h = s->h;
      t.texture = toTexture(renderer_, s);
      SDL_FreeSurface(s);
    }
    if (!t.texture) reportOnce("cannot load image " + file + ": " + IMG_GetError());
    it = assets_.emplace(path, t).first;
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
  std::optional<Bitmap> pixels = svg ? rasteriseSvg(m->bytes, w, h) : Bitmap::decode(m->bytes);
  if (pixels) {
    mt.t.texture = toTexture(renderer_, *pixels);
    mt.t.w = pixels->width, mt.t.h = pixels->height;
  }
  if (!mt.t.texture) reportOnce("cannot decode memory image " + name);
  it = memory_.emplace(name, mt).first;
  return it->second.t.texture ? &it->second.t : nullptr;
}

void SdlRenderer::drawImage(const DrawCommand& c) {
  if (c.w <= 0 || c.h <= 0 || c.image.empty()) return;
  SDL_Rect box = pixelBox(c.x, c.y, c.w, c.h);
  const Texture* t = MemoryImages::isMemoryName(c.image) ? memoryTexture(c.image, box.w, box.h) : assetTexture(c.image);
  if (!t) return;
  SDL_SetTextureAlphaMod(t->texture, scaled(255, c.alpha));
  SDL_RenderCopy(renderer_, t->texture, nullptr, &box);
}

void SdlRenderer::drawText(const DrawCommand& c) {
  if (c.text.empty()) return;
  // Rendered in its colour: a colour-modulated blit is three times slower on a
  // software surface than a plain blended one.
  std::string key = c.font;
  key += '\x1f';
  key += std::to_string(SdlFonts::pointSize(c.fontSize));
  key += '\x1f';
  appendColor(key, Color{c.fill.r, c.fill.g, c.fill.b, 255});
  key += '\x1f';
  key += c.text;
  const TextureLru::Entry* e = texts_.find(key);
  if (!e) {
    TTF_Font* font = fonts_.font(c.font, c.fontSize);
    if (!font) return;
    TextureLru::Entry made;
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, c.text.c_str(), SDL_Color{c.fill.r, c.fill.g, c.fill.b, 255})) {
      made.w = s->w, made.h = s->h;
      made.texture = toTexture(renderer_, s);
      SDL_FreeSurface(s);
    }
    e = texts_.insert(key, made);
  }
  if (!e->texture) return;
  SDL_SetTextureAlphaMod(e->texture, scaled(c.fill.a, c.alpha));
  SDL_Rect box{int(std::lround(c.x)), int(std::lround(c.y)), e->w, e->h};
  SDL_RenderCopy(renderer_, e->texture, nullptr, &box);
}

}  // namespace rt
