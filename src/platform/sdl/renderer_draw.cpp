// Drawing each kind of node: images (and their uniform stretches), colour layers,
// TrueType and bitmap text.
#include "platform/sdl/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "services/assets.h"
#include "display/button.h"
#include "display/clipping_node.h"
#include "display/color_layer.h"
#include "display/image_info.h"
#include "display/label.h"
#include "display/node.h"
#include "display/scroll_view.h"
#include "display/sprite.h"

#include "platform/sdl/renderer_blend.h"
#include "platform/sdl/renderer_pixels.h"

namespace bw::sdl {

using namespace renderer_detail;

void SceneRenderer::draw(const Node& node, const DrawState& unplaced) {
  const DrawState state = placed(unplaced);
  if (state.alpha <= 0.0 || state.world.a == 0 || state.world.d == 0 || clippedAway()) return;
  switch (node.kind()) {
    case NodeKind::Sprite:
    case NodeKind::Clip: {
      const auto& sprite = static_cast<const Sprite&>(node);
      if (!sprite.texture().empty())
        drawImage(sprite.texture(), sprite.textureHold().serial(), node, state, sprite.textureRect(), state.tint, state.alpha);
      break;
    }
    case NodeKind::Button: {
      const auto& button = static_cast<const Button&>(node);
      double alpha = state.alpha;
      Color3 tint = state.tint;
      // Without an image of its own, a pressed button is darkened (a disabled one comes
      // greyed from the walk, with all it holds).
      if (button.isPressed() && button.pressedImage().empty()) tint = scaled(tint, 0.75);
      const display::HeldImage& image = button.currentHold();
      if (!image.empty()) drawImage(image.name(), image.serial(), node, state, Rect{}, tint, alpha);
      break;
    }
    case NodeKind::ColorLayer:
      fill(node, state, static_cast<const ColorLayer&>(node));
      break;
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

void SceneRenderer::fill(const Node& node, const DrawState& state, const ColorLayer& layer) {
  const Size s = node.contentSize();
  const PixelRect box = viewport_.toPixels(state.world.apply(Rect{0, 0, s.width, s.height}));
  const SDL_FRect r = toF(box);
  const Uint8 a = byte(state.alpha * layer.opacity() / 255.0);
  const SDL_Rect at = pixelsOf(r);
  // A layer at full opacity covers whole pixels inside its edges (all of its whole pixels
  // where it is drawn at them).
  const SDL_Rect inner = retained_ ? at
                                   : SDL_Rect{static_cast<int>(std::ceil(r.x)), static_cast<int>(std::ceil(r.y)),
                                              static_cast<int>(std::floor(r.x + r.w)) - static_cast<int>(std::ceil(r.x)),
                                              static_cast<int>(std::floor(r.y + r.h)) - static_cast<int>(std::ceil(r.y))};
  Digest look;
  look.add(state.tint).add(std::uint64_t{a});
  if (!retained_) look.add(r);
  if (a == 0 || !visit(node, at, look.value, a == 255 ? inner : SDL_Rect{0, 0, 0, 0})) return;
  paint([&] {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, state.tint.r, state.tint.g, state.tint.b, a);
    if (retained_) {
      SDL_RenderFillRect(renderer_, &at);
    } else {
      SDL_RenderFillRectF(renderer_, &r);
    }
  });
}

void SceneRenderer::drawImage(std::string_view name, std::uint64_t serial, const Node& node, const DrawState& state,
                              const Rect& textureRect, Color3 tint, double alpha) {
  const Size s = node.contentSize();
  const PixelRect box = viewport_.toPixels(state.world.apply(Rect{0, 0, s.width, s.height}));
  const SDL_FRect dest = toF(box);
  const int flip = (state.world.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (state.world.d < 0 ? SDL_FLIP_VERTICAL : 0);
  const Uint8 a = byte(alpha);
  if (textureRect.empty() && !flip) {
    // The whole image, upright: from a texture at the size it is drawn.
    const SDL_Rect at = snapped(dest);
    Resources::ImageRef* ref = nextImageRef();
    // Near the screen but not on it (an episode of the map about to scroll in): made
    // ready, without waiting for its file, by the list (drawing an area, the nodes outside
    // it cost their bounds test only).
    if (!onScreen(at)) {
      if (ref) resources_.imageAt(*ref, name, serial, at.w, at.h, tint, false);
      return;
    }
    const Image* image =
        ref ? resources_.imageAt(*ref, name, serial, at.w, at.h, tint) : resources_.imageAt(name, at.w, at.h, tint);
    if (!image) return;
    const std::uint64_t nameHash = ref ? ref->nameHash() : std::hash<std::string_view>{}(name);
    const std::uint64_t look =
        Digest{}.add(nameHash).add(image->texture).add(std::uint64_t(image->width) << 32 | std::uint64_t(image->height)).add(tint).add(std::uint64_t{a}).value;
    const SDL_Rect inner = a == 255 ? SDL_Rect{at.x + image->opaque.x, at.y + image->opaque.y, image->opaque.w, image->opaque.h}
                                    : SDL_Rect{0, 0, 0, 0};
    const bool oneToOne = image->width == at.w && image->height == at.h;
    if (pass_ == Pass::List && !oneToOne && !image->stretches) settled_ = false;
    if (image->stretches && image->uniform) {
      drawUniformStretch(node, *image, at, look, tint, a);
      return;
    }
    if (!visit(node, at, look, oneToOne ? inner : SDL_Rect{0, 0, 0, 0}, oneToOne)) return;
    // A texture made in the tint is drawn as it is.
    const Color3 mod = image->tint == tint ? Color3{} : tint;
    SDL_SetTextureColorMod(image->texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(image->texture, a);
    // On the software renderer the game's own blend draws it, its opaque pixels copied.
    if (oneToOne && blendIntoTarget(image->texture, at, a, mod)) return;
    const SDL_Rect& o = image->opaque;
    if (a == 255 && image->width == at.w && image->height == at.h && o.w > 0 && o.h > 0) {
      // Its opaque middle covers what is below it: copied, not blended; only the ring
      // around it (rounded corners, a soft edge) is blended.
      const SDL_Rect parts[5] = {{0, 0, at.w, o.y},
                                 {0, o.y + o.h, at.w, at.h - o.y - o.h},
                                 {0, o.y, o.x, o.h},
                                 {o.x + o.w, o.y, at.w - o.x - o.w, o.h},
                                 o};
      paint([&] {
        for (int i = 0; i < 5; ++i) {
          if (parts[i].w <= 0 || parts[i].h <= 0) continue;
          const SDL_Rect to{at.x + parts[i].x, at.y + parts[i].y, parts[i].w, parts[i].h};
          SDL_SetTextureBlendMode(image->texture, i == 4 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
          SDL_RenderCopy(renderer_, image->texture, &parts[i], &to);
        }
      });
      return;
    }
    SDL_SetTextureBlendMode(image->texture, SDL_BLENDMODE_BLEND);
    paint([&] { SDL_RenderCopy(renderer_, image->texture, nullptr, &at); });
    return;
  }
  const Image* image = resources_.image(name, onScreen(pixelsOf(dest)));
  if (!image || !onScreen(pixelsOf(dest))) return;
  SDL_Rect src{0, 0, image->width, image->height};
  if (!textureRect.empty()) {
    src = {pixel(textureRect.x), pixel(textureRect.y), pixel(textureRect.width), pixel(textureRect.height)};
  }
  const SDL_Rect at = pixelsOf(dest);
  Digest look;
  look.add(name).add(image->texture).add(src).add(tint).add(std::uint64_t{a}).add(std::uint64_t(flip));
  if (!retained_) look.add(dest);
  if (!visit(node, at, look.value, SDL_Rect{0, 0, 0, 0}, false)) return;
  SDL_SetTextureColorMod(image->texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(image->texture, a);
  SDL_SetTextureBlendMode(image->texture, SDL_BLENDMODE_BLEND);
  paint([&] {
    if (retained_ && flip) {
      SDL_RenderCopyEx(renderer_, image->texture, &src, &at, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    } else if (retained_) {
      SDL_RenderCopy(renderer_, image->texture, &src, &at);
    } else if (flip) {
      SDL_RenderCopyExF(renderer_, image->texture, &src, &dest, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    } else {
      SDL_RenderCopyF(renderer_, image->texture, &src, &dest);
    }
  });
}

bool SceneRenderer::blendIntoTarget(SDL_Texture* texture, const SDL_Rect& at, Uint8 a, Color3 tint) {
  const SDL_Color colour{tint.r, tint.g, tint.b, 255};
  if (!retained_) return false;
  SDL_Surface* target = SDL_GetRenderTarget(renderer_) ? nullptr : targetSurface();
  SDL_Surface* pixels = nullptr;
  if (!target || SDL_LockTextureToSurface(texture, nullptr, &pixels) != 0) return false;
  const bool direct = canBlendDirectly(pixels, target);
  if (direct) {
    SDL_RenderFlush(renderer_);  // what is queued lies below
    paint([&] {
      SDL_Rect clip{0, 0, target->w, target->h};
      if (SDL_RenderIsClipEnabled(renderer_)) SDL_RenderGetClipRect(renderer_, &clip);
      blendDirectly(pixels, target, at, clip, a, colour);
    });
  }
  SDL_UnlockTexture(texture);
  return direct;
}

void SceneRenderer::drawUniformStretch(const Node& node, const Image& image, const SDL_Rect& at, std::uint64_t look,
                                       Color3 tint, Uint8 a) {
  // The tile laid side by side over the drawn rect, one to one: the same pixels as the
  // stretch, drawn in parts like any copy.
  const SDL_Rect& o = image.opaque;
  const bool solid = a == 255 && o.w > 0 && o.h > 0;
  // The opaque middle carries on across tiles where it spans the tile that way.
  SDL_Rect inner{0, 0, 0, 0};
  if (solid) {
    const bool acrossX = o.x == 0 && o.w == image.width, acrossY = o.y == 0 && o.h == image.height;
    inner = {acrossX ? at.x : at.x + o.x, acrossY ? at.y : at.y + o.y, acrossX ? at.w : std::min(o.w, at.w - o.x),
             acrossY ? at.h : std::min(o.h, at.h - o.y)};
  }
  if (!visit(node, at, look, inner, true)) return;
  const Color3 mod = image.tint == tint ? Color3{} : tint;
  SDL_SetTextureColorMod(image.texture, mod.r, mod.g, mod.b);
  SDL_SetTextureAlphaMod(image.texture, a);
  paint([&] {
    for (int ty = 0; ty < at.h; ty += image.height)
      for (int tx = 0; tx < at.w; tx += image.width) {
        const int w = std::min(image.width, at.w - tx), h = std::min(image.height, at.h - ty);
        // The tile's parts: its opaque middle copied, the ring around it blended.
        const SDL_Rect mid = solid ? intersect(o, SDL_Rect{0, 0, w, h}) : SDL_Rect{0, 0, 0, 0};
        const SDL_Rect parts[5] = {{0, 0, w, mid.w > 0 ? mid.y : h},
                                   {0, mid.y + mid.h, w, mid.w > 0 ? h - mid.y - mid.h : 0},
                                   {0, mid.y, mid.x, mid.h},
                                   {mid.x + mid.w, mid.y, w - mid.x - mid.w, mid.h},
                                   mid};
        for (int i = 0; i < 5; ++i) {
          if (parts[i].w <= 0 || parts[i].h <= 0) continue;
          const SDL_Rect to{at.x + tx + parts[i].x, at.y + ty + parts[i].y, parts[i].w, parts[i].h};
          SDL_SetTextureBlendMode(image.texture, i == 4 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
          SDL_RenderCopy(renderer_, image.texture, &parts[i], &to);
        }
      }
  });
}

void SceneRenderer::drawText(const TextNode& node, const DrawState& state) {
  if (node.text().empty()) return;
  const auto& label = static_cast<const Label&>(node);
  const double sx = std::abs(state.world.a) * viewport_.scale, sy = std::abs(state.world.d) * viewport_.scale;
  // Text is rendered at the size it is shown, so it stays crisp at any window size.
  const int pixelSize = std::clamp(pixel(std::round(node.fontSize() * sy)), 1, 512);
  const Size dims = node.dimensions();
  // A label fitted to a width keeps to one line and is made smaller to stay inside it.
  const int fit = node.fitWidth() > 0 ? std::max(1, pixel(node.fitWidth() * sx)) : 0;
  const int wrap = dims.width > 0 && fit == 0 ? pixel(dims.width * sx) : 0;
  const TextRequest request{node.text(), label.font(), pixelSize, wrap, alignCode(node.horizontalAlignment()), fit};
  Resources::TextRef* ref = nextTextRef();
  const TextImage* text = ref ? resources_.text(*ref, request) : resources_.text(request);
  if (!text) return;
  const Size s = node.contentSize();
  const PixelRect box = viewport_.toPixels(state.world.apply(Rect{0, 0, s.width, s.height}));
  const float w = static_cast<float>(text->width * (sx / sy)), h = static_cast<float>(text->height);
  const SDL_FPoint at = placeIn(box, w, h, node.horizontalAlignment(), node.verticalAlignment());
  const SDL_FRect dest{at.x, at.y, w, h};
  const Uint8 a = byte(state.alpha);
  Digest look;
  look.add(node.text())
      .add(label.font())
      .add(text->texture)
      .add(std::uint64_t(pixelSize) << 32 | std::uint64_t(wrap))
      .add(state.tint)
      .add(std::uint64_t{a});
  if (!retained_) look.add(dest);
  const SDL_Rect px = pixelsOf(dest);
  const bool oneToOne = dest.w == static_cast<float>(text->width) && dest.h == static_cast<float>(text->height);
  if (!visit(node, px, look.value, SDL_Rect{0, 0, 0, 0}, oneToOne)) return;
  SDL_SetTextureColorMod(text->texture, state.tint.r, state.tint.g, state.tint.b);
  SDL_SetTextureAlphaMod(text->texture, a);
  if (oneToOne && blendIntoTarget(text->texture, px, a, state.tint)) return;
  paint([&] {
    if (retained_) {
      SDL_RenderCopy(renderer_, text->texture, nullptr, &px);
    } else {
      SDL_RenderCopyF(renderer_, text->texture, nullptr, &dest);
    }
  });
}

void SceneRenderer::drawBitmapText(const TextNode& node, const DrawState& state) {
  if (node.text().empty()) return;
  const auto& label = static_cast<const BitmapLabel&>(node);
  const LoadedBitmapFont* loaded = resources_.bitmapFont(label.font());
  if (!loaded) return;
  const BitmapFont& font = loaded->font;
  // Output pixels per atlas pixel.
  double kx = std::abs(state.world.a) * viewport_.scale / display::kPixelsPerPoint;
  double ky = std::abs(state.world.d) * viewport_.scale / display::kPixelsPerPoint;

  std::vector<std::string_view>& lines = lines_;
  lines.clear();
  const std::string_view all = node.text();
  for (std::size_t start = 0;;) {
    const std::size_t end = all.find('\n', start);
    lines.push_back(all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  int blockWidth = 0;
  for (auto line : lines) blockWidth = std::max(blockWidth, font.lineWidth(line));
  // A label fitted to a width is drawn smaller, both ways, when its text is wider.
  if (const double fit = node.fitWidth() * std::abs(state.world.a) * viewport_.scale;
      fit > 0 && blockWidth * kx > fit) {
    const double shrink = fit / (blockWidth * kx);
    kx *= shrink;
    ky *= shrink;
  }
  const float blockW = static_cast<float>(blockWidth * kx);
  const float blockH = static_cast<float>(font.lineHeight * lines.size() * ky);
  const Size s = node.contentSize();
  const PixelRect box = viewport_.toPixels(state.world.apply(Rect{0, 0, s.width, s.height}));
  const SDL_FPoint at = placeIn(box, blockW, blockH, node.horizontalAlignment(), node.verticalAlignment());

  // Calls `each(glyph, where)` for every glyph with pixels, at its place in the window.
  auto forEachGlyph = [&](const auto& each) {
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
          each(*g, SDL_FRect{static_cast<float>(penX + g->xoffset * kx), static_cast<float>(penY + g->yoffset * ky),
                             static_cast<float>(g->width * kx), static_cast<float>(g->height * ky)});
        }
        penX += static_cast<float>(g->xadvance * kx);
      }
      penY += static_cast<float>(font.lineHeight * ky);
    }
  };
  // Where the glyphs fall (offsets may reach outside the block), then the digest.
  SDL_Rect bounds{0, 0, 0, 0};
  forEachGlyph([&](const BitmapGlyph&, const SDL_FRect& where) {
    const SDL_Rect px = pixelsOf(where);
    bounds = bounds.w > 0 ? unite(bounds, px) : px;
  });
  const Uint8 alphaByte = byte(state.alpha);
  Digest look;
  look.add(node.text()).add(label.font()).add(kx).add(ky).add(std::uint64_t(alignCode(node.horizontalAlignment())))
      .add(state.tint).add(std::uint64_t{alphaByte});
  if (retained_) {
    // Where each glyph's whole pixels lie in the block.
    forEachGlyph([&](const BitmapGlyph&, const SDL_FRect& where) {
      const SDL_Rect px = pixelsOf(where);
      look.add(offset(px, SDL_Point{-bounds.x, -bounds.y}));
    });
  } else {
    look.add(static_cast<double>(at.x)).add(static_cast<double>(at.y));
  }
  if (!visit(node, bounds, look.value, SDL_Rect{0, 0, 0, 0}, kx == 1.0 && ky == 1.0)) return;
  SDL_Texture* atlas = loaded->atlas.texture;
  SDL_SetTextureColorMod(atlas, state.tint.r, state.tint.g, state.tint.b);
  SDL_SetTextureAlphaMod(atlas, alphaByte);
  paint([&] {
    forEachGlyph([&](const BitmapGlyph& g, const SDL_FRect& where) {
      const SDL_Rect src{g.x, g.y, g.width, g.height};
      if (retained_) {
        const SDL_Rect px = pixelsOf(where);
        SDL_RenderCopy(renderer_, atlas, &src, &px);
      } else {
        SDL_RenderCopyF(renderer_, atlas, &src, &where);
      }
    });
  });
}

}  // namespace bw::sdl
