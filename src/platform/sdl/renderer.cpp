#include "platform/sdl/renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/button.h"
#include "host/clipping_node.h"
#include "host/color_layer.h"
#include "host/image_info.h"
#include "host/label.h"
#include "host/node.h"
#include "host/sprite.h"

namespace bw::sdl {

namespace {

Uint8 byte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

Color3 scaled(Color3 c, double k) {
  return {static_cast<std::uint8_t>(c.r * k), static_cast<std::uint8_t>(c.g * k), static_cast<std::uint8_t>(c.b * k)};
}

// A pixel coordinate as an int: a node placed or scaled far off the screen (or a NaN)
// must not overflow the conversion.
int pixel(double v) { return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, -1e9, 1e9)); }

SDL_Rect outerPixels(const PixelRect& r) {
  const int x0 = pixel(std::floor(r.x)), y0 = pixel(std::floor(r.y));
  const int x1 = pixel(std::ceil(static_cast<double>(r.x) + r.w)), y1 = pixel(std::ceil(static_cast<double>(r.y) + r.h));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{0, 0, 0, 0};
  if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
  return out;
}

SDL_FRect toF(const PixelRect& p) { return {p.x, p.y, p.w, p.h}; }

// Where a block of w x h pixels goes inside a box, by the label's alignment.
SDL_FPoint placeIn(const PixelRect& box, float w, float h, TextAlign ha, VerticalAlign va) {
  const float x = ha == TextAlign::Left ? box.x : ha == TextAlign::Right ? box.x + box.w - w : box.x + (box.w - w) / 2;
  const float y = va == VerticalAlign::Top      ? box.y
                  : va == VerticalAlign::Bottom ? box.y + box.h - h
                                                : box.y + (box.h - h) / 2;
  return {x, y};
}

int alignCode(TextAlign a) { return a == TextAlign::Left ? 0 : a == TextAlign::Right ? 2 : 1; }

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Resources& resources)
    : renderer_(renderer), resources_(resources) {}

SceneRenderer::~SceneRenderer() {
  for (auto& [size, t] : targets_) SDL_DestroyTexture(t);
  for (auto& [size, t] : uploads_) SDL_DestroyTexture(t);
}

void SceneRenderer::renderFrame(const Node& root, const Viewport& viewport) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  targetSize_ = {0, 0, w, h};
  viewport_ = viewport;
  clips_.clear();
  open_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, kBars.r, kBars.g, kBars.b, kBars.a);
  SDL_RenderClear(renderer_);
  // Nothing is drawn into the bars.
  pushClip(outerPixels(viewport.toPixels(Rect{0, 0, viewport.designW, viewport.designH})));
  walkScene(root, *this);
  popClip();
  resources_.endFrame();
}

void SceneRenderer::draw(const Node& node, const DrawState& state) {
  if (state.alpha <= 0.0 || state.world.a == 0 || state.world.d == 0 || clippedAway()) return;
  switch (node.kind()) {
    case NodeKind::Sprite:
    case NodeKind::Clip: {
      const auto& sprite = static_cast<const Sprite&>(node);
      if (!sprite.texture().empty()) drawImage(sprite.texture(), node, state, sprite.textureRect(), state.tint, state.alpha);
      break;
    }
    case NodeKind::Button: {
      const auto& button = static_cast<const Button&>(node);
      double alpha = state.alpha;
      Color3 tint = state.tint;
      // Without an image of its own, a pressed button is darkened and a disabled one dimmed.
      if (!button.isEnabled() && button.disabledImage().empty()) {
        tint = scaled(tint, 0.6);
        alpha *= 0.85;
      } else if (button.isPressed() && button.pressedImage().empty()) {
        tint = scaled(tint, 0.75);
      }
      if (!button.currentImage().empty()) drawImage(button.currentImage(), node, state, Rect{}, tint, alpha);
      break;
    }
    case NodeKind::ColorLayer: {
      const auto& layer = static_cast<const ColorLayer&>(node);
      const Size s = node.contentSize();
      const SDL_FRect r = toF(viewport_.toPixels(state.world.apply(Rect{0, 0, s.width, s.height})));
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, state.tint.r, state.tint.g, state.tint.b,
                             byte(state.alpha * layer.opacity() / 255.0));
      SDL_RenderFillRectF(renderer_, &r);
      break;
    }
    case NodeKind::Label:
      drawText(static_cast<const TextNode&>(node), state);
      break;
    case NodeKind::BitmapLabel:
      drawBitmapText(static_cast<const TextNode&>(node), state);
      break;
    default:
      break;  // plain nodes, the stage, clipping nodes and scroll views draw nothing themselves
  }
}

void SceneRenderer::drawImage(std::string_view name, const Node& node, const DrawState& state,
                              const Rect& textureRect, Color3 tint, double alpha) {
  const Image* image = resources_.image(name);
  if (!image) return;
  const Size s = node.contentSize();
  const SDL_FRect dest = toF(viewport_.toPixels(state.world.apply(Rect{0, 0, s.width, s.height})));
  SDL_Rect src{0, 0, image->width, image->height};
  if (!textureRect.empty()) {
    src = {pixel(textureRect.x), pixel(textureRect.y), pixel(textureRect.width), pixel(textureRect.height)};
  }
  SDL_SetTextureColorMod(image->texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(image->texture, byte(alpha));
  const int flip = (state.world.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (state.world.d < 0 ? SDL_FLIP_VERTICAL : 0);
  if (flip) {
    SDL_RenderCopyExF(renderer_, image->texture, &src, &dest, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  } else {
    SDL_RenderCopyF(renderer_, image->texture, &src, &dest);
  }
}

void SceneRenderer::drawText(const TextNode& node, const DrawState& state) {
  if (node.text().empty()) return;
  const auto& label = static_cast<const Label&>(node);
  const double sx = std::abs(state.world.a) * viewport_.scale, sy = std::abs(state.world.d) * viewport_.scale;
  // Text is rendered at the size it is shown, so it stays crisp at any window size.
  const int pixelSize = std::clamp(pixel(std::round(node.fontSize() * sy)), 1, 512);
  const Size dims = node.dimensions();
  const int wrap = dims.width > 0 ? pixel(dims.width * sx) : 0;
  const TextImage* text =
      resources_.text({node.text(), label.font(), pixelSize, wrap, alignCode(node.horizontalAlignment())});
  if (!text) return;
  const Size s = node.contentSize();
  const PixelRect box = viewport_.toPixels(state.world.apply(Rect{0, 0, s.width, s.height}));
  const float w = static_cast<float>(text->width * (sx / sy)), h = static_cast<float>(text->height);
  const SDL_FPoint at = placeIn(box, w, h, node.horizontalAlignment(), node.verticalAlignment());
  const SDL_FRect dest{at.x, at.y, w, h};
  SDL_SetTextureColorMod(text->texture, state.tint.r, state.tint.g, state.tint.b);
  SDL_SetTextureAlphaMod(text->texture, byte(state.alpha));
  SDL_RenderCopyF(renderer_, text->texture, nullptr, &dest);
}

void SceneRenderer::drawBitmapText(const TextNode& node, const DrawState& state) {
  if (node.text().empty()) return;
  const auto& label = static_cast<const BitmapLabel&>(node);
  const LoadedBitmapFont* loaded = resources_.bitmapFont(label.font());
  if (!loaded) return;
  const BitmapFont& font = loaded->font;
  // Output pixels per atlas pixel.
  const double kx = std::abs(state.world.a) * viewport_.scale / display::kPixelsPerPoint;
  const double ky = std::abs(state.world.d) * viewport_.scale / display::kPixelsPerPoint;

  std::vector<std::string_view> lines;
  const std::string_view all = node.text();
  for (std::size_t start = 0;;) {
    const std::size_t end = all.find('\n', start);
    lines.push_back(all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  int blockWidth = 0;
  for (auto line : lines) blockWidth = std::max(blockWidth, font.lineWidth(line));
  const float blockW = static_cast<float>(blockWidth * kx);
  const float blockH = static_cast<float>(font.lineHeight * lines.size() * ky);
  const Size s = node.contentSize();
  const PixelRect box = viewport_.toPixels(state.world.apply(Rect{0, 0, s.width, s.height}));
  const SDL_FPoint at = placeIn(box, blockW, blockH, node.horizontalAlignment(), node.verticalAlignment());

  SDL_Texture* atlas = loaded->atlas.texture;
  SDL_SetTextureColorMod(atlas, state.tint.r, state.tint.g, state.tint.b);
  SDL_SetTextureAlphaMod(atlas, byte(state.alpha));
  float penY = at.y;
  for (auto line : lines) {
    const float lineW = static_cast<float>(font.lineWidth(line) * kx);
    float penX = node.horizontalAlignment() == TextAlign::Left    ? at.x
                 : node.horizontalAlignment() == TextAlign::Right ? at.x + blockW - lineW
                                                                  : at.x + (blockW - lineW) / 2;
    for (std::size_t i = 0; i < line.size();) {
      const BitmapGlyph* g = font.glyph(nextCodePoint(line, i));
      if (!g) continue;
      if (g->width > 0 && g->height > 0) {
        const SDL_Rect src{g->x, g->y, g->width, g->height};
        const SDL_FRect dest{static_cast<float>(penX + g->xoffset * kx), static_cast<float>(penY + g->yoffset * ky),
                             static_cast<float>(g->width * kx), static_cast<float>(g->height * ky)};
        SDL_RenderCopyF(renderer_, atlas, &src, &dest);
      }
      penX += static_cast<float>(g->xadvance * kx);
    }
    penY += static_cast<float>(font.lineHeight * ky);
  }
}

// A scroll view clips to a rectangle. A clipping node's children are drawn into an
// off-screen texture covering its stencil, which endClip masks on the CPU by the stencil
// image's alpha and draws back: working on pixels keeps this the same on the software
// renderer (screenshots) and on the accelerated one.
void SceneRenderer::beginClip(const Node& clipper, const Rect& area, const DrawState& stencil) {
  OpenClip open;
  const SDL_Rect current = clips_.empty() ? targetSize_ : clips_.back();
  const SDL_Rect box = intersect(current, outerPixels(viewport_.toPixels(area)));
  if (clipper.kind() != NodeKind::ClippingNode) {
    pushClip(box);
    open_.push_back(std::move(open));
    return;
  }
  const auto& node = static_cast<const ClippingNode&>(clipper);
  open.region = node.inverted() ? current : box;
  SDL_Texture* target = nullptr;
  if (open.region.w > 0 && open.region.h > 0 && stencil.world.invertible() && !clippedAway()) {
    target = pooledTexture(targets_, open.region.w, open.region.h, SDL_TEXTUREACCESS_TARGET);
  }
  if (!target) {
    // Nothing of the children can show: draw none of them.
    pushClip({0, 0, 0, 0});
    open_.push_back(std::move(open));
    return;
  }
  open.offscreen = true;
  open.stencil = stencil;
  open.outerTarget = SDL_GetRenderTarget(renderer_);
  open.outerViewport = viewport_;
  open.outerSize = targetSize_;
  open.outerClips.swap(clips_);
  SDL_SetRenderTarget(renderer_, target);
  targetSize_ = {0, 0, open.region.w, open.region.h};
  viewport_ = open.outerViewport.shifted(open.region.x, open.region.y);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  open_.push_back(std::move(open));
}

void SceneRenderer::endClip(const Node& clipper) {
  if (open_.empty()) return;
  OpenClip open = std::move(open_.back());
  open_.pop_back();
  if (!open.offscreen) {
    popClip();
    return;
  }
  scratch_.resize(static_cast<std::size_t>(open.region.w) * open.region.h * 4);
  const bool read =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, scratch_.data(), open.region.w * 4) == 0;
  SDL_SetRenderTarget(renderer_, open.outerTarget);
  viewport_ = open.outerViewport;
  targetSize_ = open.outerSize;
  clips_.swap(open.outerClips);
  applyClip();
  if (read) compositeClip(static_cast<const ClippingNode&>(clipper), open.stencil, open.region);
}

void SceneRenderer::compositeClip(const ClippingNode& node, const DrawState& stencilState, const SDL_Rect& region) {
  SDL_Texture* upload = pooledTexture(uploads_, region.w, region.h, SDL_TEXTUREACCESS_STREAMING);
  if (!upload) return;
  const Node& stencil = *node.stencil();
  const Size ss = stencil.contentSize();
  // A pixel shows where the stencil image is more opaque than the threshold; a threshold
  // of 1 or more, or a stencil without an image, takes the stencil's whole box.
  SDL_Surface* mask = nullptr;
  Rect texRect;
  if (stencil.kind() == NodeKind::Sprite || stencil.kind() == NodeKind::Clip) {
    const auto& sprite = static_cast<const Sprite&>(stencil);
    if (!sprite.texture().empty()) mask = resources_.pixels(sprite.texture());
    texRect = sprite.textureRect();
  }
  if (mask && texRect.empty()) texRect = Rect{0, 0, static_cast<double>(mask->w), static_cast<double>(mask->h)};
  const double threshold = node.alphaThreshold();
  const Affine toStencil = stencilState.world.inverse();
  for (int py = 0; py < region.h; ++py) {
    for (int px = 0; px < region.w; ++px) {
      std::uint8_t* p = &scratch_[(static_cast<std::size_t>(py) * region.w + px) * 4];
      const Point local = toStencil.apply(viewport_.toDesign(region.x + px + 0.5, region.y + py + 0.5));
      const bool inBox = local.x >= 0 && local.y >= 0 && local.x < ss.width && local.y < ss.height;
      // How much of the pixel shows, 0..255: the stencil's own alpha where it passes the
      // threshold, so the edge of a round stencil stays smooth.
      int cover = inBox ? 255 : 0;
      if (inBox && mask && threshold < 1.0) {
        const int u = std::clamp(static_cast<int>(texRect.x + local.x / ss.width * texRect.width), 0, mask->w - 1);
        const int v =
            std::clamp(static_cast<int>(texRect.y + (1.0 - local.y / ss.height) * texRect.height), 0, mask->h - 1);
        const int a = static_cast<const std::uint8_t*>(mask->pixels)[v * mask->pitch + u * 4 + 3];
        cover = a > threshold * 255.0 ? a : 0;
      }
      if (node.inverted()) cover = 255 - cover;
      const int a = p[3];
      if (cover == 0 || a == 0) {
        p[0] = p[1] = p[2] = p[3] = 0;
        continue;
      }
      // The off-screen texture holds premultiplied colour; the upload is drawn straight.
      for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(std::min(255, (p[k] * 255 + a / 2) / a));
      p[3] = static_cast<std::uint8_t>((a * cover + 127) / 255);
    }
  }
  SDL_UpdateTexture(upload, nullptr, scratch_.data(), region.w * 4);
  SDL_RenderCopy(renderer_, upload, nullptr, &region);
}

SDL_Texture* SceneRenderer::pooledTexture(std::map<std::tuple<int, int, int>, SDL_Texture*>& pool, int w, int h,
                                          int access) {
  // Keyed by nesting depth too: a clipping node inside another needs its own target.
  const auto key = std::make_tuple(static_cast<int>(open_.size()), w, h);
  if (auto it = pool.find(key); it != pool.end()) return it->second;
  // Sizes change while a clipped panel slides; keep only a handful (never while one of
  // them is the target being drawn into).
  if (pool.size() >= 8 && open_.empty()) {
    for (auto& [size, old] : pool) SDL_DestroyTexture(old);
    pool.clear();
  }
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, access, w, h);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  pool[key] = t;
  return t;
}

void SceneRenderer::pushClip(const SDL_Rect& rect) {
  const SDL_Rect bounded = intersect(rect, clips_.empty() ? targetSize_ : clips_.back());
  clips_.push_back(bounded);
  applyClip();
}

void SceneRenderer::popClip() {
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

void SceneRenderer::applyClip() {
  if (clips_.empty() || clippedAway()) {
    // An empty clip draws nothing (draw() checks); SDL itself would read it as "no clip".
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_RenderSetClipRect(renderer_, &clips_.back());
}

}  // namespace bw::sdl
