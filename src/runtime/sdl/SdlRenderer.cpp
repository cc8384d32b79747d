#include "runtime/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "runtime/desktop/BackendLog.h"
#include "runtime/sdl/SdlFonts.h"
#include "runtime/sdl/SvgRaster.h"

namespace rt {

namespace {
static_assert(sizeof(Color) == sizeof(SDL_Color), "mesh colours are handed to SDL as they are");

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
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlFonts& fonts, const MemoryImages* images)
    : renderer_(renderer), fonts_(fonts), images_(images) {}

SdlRenderer::~SdlRenderer() {
  for (auto& [path, t] : assets_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  for (auto& [name, m] : memory_)
    if (m.t.texture) SDL_DestroyTexture(m.t.texture);
  for (auto& e : texts_)
    if (e.t.texture) SDL_DestroyTexture(e.t.texture);
}

void SdlRenderer::reportOnce(const std::string& what) {
  if (reported_.insert(what).second) backendLog("renderer: " + what);
}

void SdlRenderer::draw(const DrawList& frame) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (const DrawCommand& c : frame) {
    if (c.alpha <= 0) continue;
    switch (c.kind) {
      case DrawKind::Rect:
      case DrawKind::RoundedRect:
      case DrawKind::Circle: drawShape(c); break;
      case DrawKind::Image: drawImage(c); break;
      case DrawKind::Text: drawText(c); break;
    }
  }
}

void SdlRenderer::flushMesh() {
  if (mesh_.empty()) return;
  const auto& v = mesh_.vertices();
  const auto& i = mesh_.indices();
  SDL_RenderGeometryRaw(renderer_, nullptr, &v[0].x, sizeof(MeshVertex), reinterpret_cast<const SDL_Color*>(&v[0].color),
                        sizeof(MeshVertex), nullptr, 0, int(v.size()), i.data(), int(i.size()), sizeof(int));
  mesh_.clear();
}

void SdlRenderer::drawShape(const DrawCommand& c) {
  float radius = c.kind == DrawKind::Circle ? std::min(c.w, c.h) / 2 : c.kind == DrawKind::RoundedRect ? c.radius : 0;
  if (radius <= 0) {
    // Square corners: plain rectangles, which a software surface fills fastest.
    if (c.hasFill) {
      Color f = times(c.fill, c.alpha);
      SDL_SetRenderDrawColor(renderer_, f.r, f.g, f.b, f.a);
      SDL_FRect box{c.x, c.y, c.w, c.h};
      SDL_RenderFillRectF(renderer_, &box);
    }
    if (c.strokeWidth > 0) {
      Color s = times(c.stroke, c.alpha);
      SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
      float in = std::floor(c.strokeWidth / 2), out = c.strokeWidth - in;
      float x0 = c.x - out, y0 = c.y - out, w = c.w + 2 * out, h = c.h + 2 * out, sw = c.strokeWidth;
      SDL_FRect sides[4] = {{x0, y0, w, sw}, {x0, y0 + h - sw, w, sw}, {x0, y0 + sw, sw, h - 2 * sw},
                            {x0 + w - sw, y0 + sw, sw, h - 2 * sw}};
      SDL_RenderFillRectsF(renderer_, sides, h > 2 * sw ? 4 : 2);
    }
    return;
  }
  if (c.hasFill) mesh_.addFill(c.x, c.y, c.w, c.h, radius, times(c.fill, c.alpha));
  if (c.strokeWidth > 0) mesh_.addStroke(c.x, c.y, c.w, c.h, radius, c.strokeWidth, times(c.stroke, c.alpha));
  flushMesh();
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
  std::optional<Bitmap> pixels = svg ? rasteriseSvg(m->bytes, w, h) : Bitmap::decode(m->bytes);
  if (pixels) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels->pixels.data(), pixels->width, pixels->height, 32,
                                                        pixels->width * 4, SDL_PIXELFORMAT_RGBA32);
    mt.t.texture = toTexture(renderer_, s);
    mt.t.w = pixels->width, mt.t.h = pixels->height;
    if (s) SDL_FreeSurface(s);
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

const SdlRenderer::Texture* SdlRenderer::textTexture(const DrawCommand& c) {
  std::string key = c.font;
  key += '\x1f';
  key += std::to_string(SdlFonts::pointSize(c.fontSize));
  key += '\x1f';
  key += c.text;
  if (auto it = textIndex_.find(key); it != textIndex_.end()) {
    texts_.splice(texts_.begin(), texts_, it->second);
    return texts_.front().t.texture ? &texts_.front().t : nullptr;
  }
  TTF_Font* font = fonts_.font(c.font, c.fontSize);
  if (!font) return nullptr;
  // Rendered white; the colour is a colour mod, so a text that changes colour
  // (a pending value pulsing grey) reuses its texture.
  TextEntry e{key, {}};
  if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, c.text.c_str(), SDL_Color{255, 255, 255, 255})) {
    e.t.w = s->w, e.t.h = s->h;
    e.t.texture = toTexture(renderer_, s);
    SDL_FreeSurface(s);
  }
  if (texts_.size() >= kTextCacheBound) {
    auto& last = texts_.back();
    if (last.t.texture) SDL_DestroyTexture(last.t.texture);
    textIndex_.erase(last.key);
    texts_.pop_back();
  }
  texts_.push_front(std::move(e));
  textIndex_[key] = texts_.begin();
  return texts_.front().t.texture ? &texts_.front().t : nullptr;
}

void SdlRenderer::drawText(const DrawCommand& c) {
  if (c.text.empty()) return;
  const Texture* t = textTexture(c);
  if (!t) return;
  SDL_SetTextureColorMod(t->texture, c.fill.r, c.fill.g, c.fill.b);
  SDL_SetTextureAlphaMod(t->texture, scaled(c.fill.a, c.alpha));
  SDL_Rect box{int(std::lround(c.x)), int(std::lround(c.y)), t->w, t->h};
  SDL_RenderCopy(renderer_, t->texture, nullptr, &box);
}

}  // namespace rt
