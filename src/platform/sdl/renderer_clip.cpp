// Scroll views' clip rects and clipping nodes drawn off screen, masked by their
// stencil and drawn back, with their composites kept; the nested clip rects.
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

#include "platform/sdl/renderer_pixels.h"

namespace bw::sdl {

using namespace renderer_detail;

// A scroll view clips to a rectangle. A clipping node's children are drawn into an
// off-screen texture covering its stencil, which endClip masks on the CPU by the stencil
// image's alpha and draws back: working on pixels keeps this the same on the software
// renderer (screenshots) and on the accelerated one.
void SceneRenderer::beginClip(const Node& clipper, const Rect& unplacedArea, const DrawState& unplacedStencil) {
  // A clipping node right after a backdrop's leading nodes: the backdrop is kept before it.
  if (pass_ == Pass::Draw && plan_ && &clipper == plan_->split) backdropLeads(clipper);
  const DrawState stencil = placed(unplacedStencil);
  const Rect area{unplacedArea.x + shift_.x, unplacedArea.y + shift_.y, unplacedArea.width, unplacedArea.height};
  OpenClip open;
  open.outerShift = shift_;
  const SDL_Rect current = clips_.empty() ? targetSize_ : clips_.back();
  const SDL_Rect box = intersect(current, outerPixels(viewport_.toPixels(area)));
  if (clipper.kind() != NodeKind::ClippingNode) {
    pushClip(box);
    const NodePtr* content = clipper.kind() == NodeKind::ScrollView ? &static_cast<const ScrollView&>(clipper).container() : nullptr;
    if (content && *content && viewport_.scale > 0) {
      // The content's origin on whole output pixels: a scroll by any offset then moves every
      // pixel of it by whole pixels.
      const Point origin = viewport_.toPixels((stencil.world * (*content)->nodeToParent()).apply(Point{0, 0}));
      const double x = std::round(origin.x), y = std::round(origin.y);
      shift_.x += (x - origin.x) / viewport_.scale;
      shift_.y -= (y - origin.y) / viewport_.scale;
      if (pass_ == Pass::List && maskDepth_ == 0) {
        open.scroller = scrollers_.size();
        scrollers_.push_back({&clipper, clips_.back(), {pixel(x), pixel(y)}, items_.size(), items_.size()});
      }
    }
    open_.push_back(std::move(open));
    return;
  }
  const auto& node = static_cast<const ClippingNode&>(clipper);
  open.region = node.inverted() ? current : box;
  open.clipping = true;
  if (pass_ == Pass::List) {
    // One item for the node: its children only show through it.
    Digest digest;
    digest.add(node.inverted() ? 1.0 : 0.0).add(node.alphaThreshold()).add(stencil.world.a).add(stencil.world.d)
        .add(stencil.world.tx).add(stencil.world.ty);
    if (const Node* shape = node.stencil().get(); shape && (shape->kind() == NodeKind::Sprite || shape->kind() == NodeKind::Clip))
      digest.add(static_cast<const Sprite&>(*shape).texture());
    open.item = items_.size();
    if (!visit(clipper, open.region, digest.value, SDL_Rect{0, 0, 0, 0}, true, false) && items_.size() == open.item)
      open.item = SIZE_MAX;
    open.content = Digest{}.add(digest.value).add(open.region).value;
    ++maskDepth_;
    pushClip(open.region);
    open_.push_back(std::move(open));
    return;
  }
  if (hollowClips_.count(&node)) {
    // None of its children shows (a shut panel slid out of its mask): no composite, and
    // its stencil's pixels are not even loaded.
    pushClip({0, 0, 0, 0});
    open_.push_back(std::move(open));
    return;
  }
  const auto cached = clipCache_.find(&node);
  const auto made = clipContent_.find(&node);
  if (cached != clipCache_.end() && made != clipContent_.end() && cached->second.content == made->second &&
      SDL_RectEquals(&cached->second.region, &open.region)) {
    // Nothing inside changed since its composite was made: that is drawn, not its children.
    open.cached = cached->second.texture;
    pushClip({0, 0, 0, 0});
    open_.push_back(std::move(open));
    return;
  }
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
  shift_ = open.outerShift;
  if (open.scroller != SIZE_MAX) scrollers_[open.scroller].last = items_.size();
  if (pass_ == Pass::List && open.clipping) clipContent_[&clipper] = open.content;
  if (pass_ == Pass::List && open.item != SIZE_MAX) {
    // The node's pixels are where its children's are: nothing when none shows (a panel
    // slid out of its mask), so what lies below it need not be drawn again with it.
    SDL_Rect shown{0, 0, 0, 0};
    for (std::size_t k = open.item + 1; k < items_.size(); ++k)
      shown = shown.w > 0 ? unite(shown, items_[k].bounds) : items_[k].bounds;
    Item& item = items_[open.item];
    item.bounds = intersect(item.bounds, shown);
    if (item.bounds.w <= 0 || item.bounds.h <= 0) {
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(open.item));
      hollowClips_.insert(&clipper);
    } else {
      item.digest = Digest{}.add(item.look).add(item.raw).add(item.bounds).value;
    }
  }
  if (open.cached) {
    popClip();
    SDL_RenderCopy(renderer_, open.cached, nullptr, &open.region);
    return;
  }
  if (!open.offscreen) {
    if (pass_ == Pass::List && clipper.kind() == NodeKind::ClippingNode) --maskDepth_;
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
  // Made into the node's own texture, kept for the walks and frames after this one.
  CachedClip& cache = clipCache_[&node];
  if (cache.texture && (cache.region.w != region.w || cache.region.h != region.h)) {
    SDL_DestroyTexture(cache.texture);
    cache.texture = nullptr;
  }
  if (!cache.texture) {
    cache.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, region.w, region.h);
    if (cache.texture) SDL_SetTextureBlendMode(cache.texture, SDL_BLENDMODE_BLEND);
  }
  cache.region = region;
  const auto made = clipContent_.find(&node);
  cache.content = made != clipContent_.end() ? made->second : 0;
  SDL_Texture* upload = cache.texture;
  if (!upload) {
    clipCache_.erase(&node);
    return;
  }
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
