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

namespace {

// Moves the pixels of `to` less `by` to `to`, inside one surface (the areas may overlap).
void movePixels(SDL_Surface* s, const SDL_Rect& to, const SDL_Point& by) {
  if (to.w <= 0 || to.h <= 0) return;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  const int bpp = s->format->BytesPerPixel;
  auto* base = static_cast<std::uint8_t*>(s->pixels);
  auto row = [&](int y) {
    std::uint8_t* line = base + static_cast<std::ptrdiff_t>(to.y + y) * s->pitch + static_cast<std::ptrdiff_t>(to.x) * bpp;
    const std::uint8_t* from = base + static_cast<std::ptrdiff_t>(to.y + y - by.y) * s->pitch +
                               static_cast<std::ptrdiff_t>(to.x - by.x) * bpp;
    std::memmove(line, from, static_cast<std::size_t>(to.w) * bpp);
  };
  // Rows moving down are moved from the bottom up, so none is read after it was written.
  if (by.y > 0) {
    for (int y = to.h - 1; y >= 0; --y) row(y);
  } else {
    for (int y = 0; y < to.h; ++y) row(y);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Resources& resources, SDL_Surface* pixels)
    : renderer_(renderer), resources_(resources), pixels_(pixels) {
  SDL_RendererInfo info{};
  // The software renderer draws into memory that stays as it was drawn: partial frames.
  retained_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SceneRenderer::~SceneRenderer() {
  for (auto& [node, cached] : clipCache_) SDL_DestroyTexture(cached.texture);
  for (auto& [size, t] : targets_) SDL_DestroyTexture(t);
}

void SceneRenderer::renderFrame(const Node& root, const Viewport& viewport) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const SDL_Rect output{0, 0, w, h};
  if (!retained_ || !SDL_RectEquals(&output, &lastOutput_) || viewport.x != lastViewport_.x ||
      viewport.y != lastViewport_.y || viewport.scale != lastViewport_.scale) {
    whole_ = true;
  }
  lastOutput_ = output;
  lastViewport_ = viewport;
  // Textures of images held but not drawn go beyond a screen of the output's pixels.
  resources_.setBudget(kBudgetScreens * static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  resources_.beginFrame();
  targetSize_ = output;
  viewport_ = viewport;
  if (retained_) {
    // A target made anew (a window's surface after some window events) holds none of the
    // pixels drawn so far.
    const SDL_Surface* surface = targetSurface();
    const void* pixels = surface ? surface->pixels : nullptr;
    if (pixels != lastPixels_) whole_ = true;
    lastPixels_ = pixels;
  }

  // The list of what this frame draws; images newly needed are decoded all at once, and
  // the list made again with them.
  pass_ = Pass::List;
  auto list = [&] {
    imageRefsUsed_ = textRefsUsed_ = 0;
    items_.clear();
    scrollers_.clear();
    clipContent_.clear();
    hollowClips_.clear();
    settled_ = true;
    walk(root, output);
  };
  list();
  if (resources_.decodeAsked()) list();
  // Composites of clipping nodes not drawn this frame go.
  for (auto it = clipCache_.begin(); it != clipCache_.end();) {
    if (clipContent_.count(it->first)) {
      ++it;
    } else {
      SDL_DestroyTexture(it->second.texture);
      it = clipCache_.erase(it);
    }
  }
  move_ = whole_ ? Move{} : findMove();
  if (move_.on && !targetSurface()) move_ = Move{};
  std::vector<bool>& same = same_;
  same.clear();
  if (whole_) {
    redrawn_.assign(1, output);
  } else {
    changedAreas(move_, same, redrawn_);
  }
  if (redrawn_.size() == 1 && SDL_RectEquals(&redrawn_.front(), &output)) move_ = Move{};
  ++frame_;
  planBackdrops(same);
  drawn_ = redrawn_;
  if (move_.on) drawn_.push_back(move_.to);
  findCovers();
  pass_ = Pass::Draw;
  if (move_.on) {
    // What is drawn already moves with the scroll; only the rest is drawn below.
    SDL_RenderFlush(renderer_);
    movePixels(targetSurface(), move_.to, move_.by);
  }
  for (std::size_t k = 0; k < redrawn_.size(); ++k) {
    const SDL_Rect& area = redrawn_[k];
    plan_ = &plans_[k];
    keptNow_ = false;
    // An area of a loop drawn over its kept scenery before, the same: copied as it was.
    if (!whole_ && plan_->use == AreaPlan::Use::Restore && replayFinished(area)) continue;
    SDL_RenderSetClipRect(renderer_, whole_ ? nullptr : &area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kBars.r, kBars.g, kBars.b, kBars.a);
    if (whole_) {
      SDL_RenderClear(renderer_);
    } else if (plan_->use == AreaPlan::Use::Restore && restoreBackdrop(area)) {
      // Its pixels up to the first item that changed are back; the rest is drawn over them.
    } else if (plan_->use == AreaPlan::Use::Keep || !coveredWhole(area)) {
      // Cleared to the bars' colour first, unless something opaque is copied over all of it
      // (a backdrop kept holds no pixels of an earlier frame).
      SDL_RenderFillRect(renderer_, &area);
    }
    walk(root, area);
    // Every item in the area leads: kept as drawn.
    if (plan_->use == AreaPlan::Use::Keep && !keptNow_) keepBackdrop();
    if (plan_->use == AreaPlan::Use::Restore) keepFinished(area);
  }
  plan_ = nullptr;
  SDL_RenderSetClipRect(renderer_, nullptr);
  lastRedrawn_ = redrawn_;
  previous_.swap(items_);
  previousScrollers_.swap(scrollers_);
  whole_ = false;
  resources_.endFrame();
}

std::vector<std::string> SceneRenderer::imagesShown(const Node& root) {
  struct Collect : SceneVisitor {
    std::vector<std::string> names;
    void add(const std::string& name) {
      if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    std::vector<std::string> fonts;
    void draw(const Node& node, const DrawState&) override {
      if (node.kind() == NodeKind::Sprite || node.kind() == NodeKind::Clip) add(static_cast<const Sprite&>(node).texture());
      if (node.kind() == NodeKind::Button) add(static_cast<const Button&>(node).currentImage());
      if (node.kind() == NodeKind::BitmapLabel) {
        // A bitmap font's atlas, named by its description.
        const std::string& font = static_cast<const BitmapLabel&>(node).font();
        if (std::find(fonts.begin(), fonts.end(), font) != fonts.end()) return;
        fonts.push_back(font);
        if (const auto text = assets::readText("fonts/" + font))
          if (const auto parsed = parseBitmapFont(*text, nullptr)) add("fonts/" + parsed->page);
      }
    }
  } collect;
  walkScene(root, collect);
  return collect.names;
}

void SceneRenderer::walk(const Node& root, const SDL_Rect& area) {
  clips_.clear();
  open_.clear();
  maskDepth_ = 0;
  shift_ = Point{0, 0};
  clips_.push_back(area);
  // Nothing is drawn into the bars.
  pushClip(outerPixels(viewport_.toPixels(Rect{0, 0, viewport_.designW, viewport_.designH})));
  walkScene(root, *this);
  clips_.clear();
  applyClip();
}

Resources::ImageRef* SceneRenderer::nextImageRef() {
  if (pass_ != Pass::List) return nullptr;
  if (imageRefsUsed_ == imageRefs_.size()) imageRefs_.emplace_back();
  return &imageRefs_[imageRefsUsed_++];
}

Resources::TextRef* SceneRenderer::nextTextRef() {
  if (pass_ != Pass::List) return nullptr;
  if (textRefsUsed_ == textRefs_.size()) textRefs_.emplace_back();
  return &textRefs_[textRefsUsed_++];
}

SDL_Surface* SceneRenderer::targetSurface() const {
  SDL_Surface* surface = pixels_;
  if (!surface && retained_) {
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) surface = SDL_GetWindowSurface(window);
  }
  if (!surface || surface->w != targetSize_.w || surface->h != targetSize_.h) return nullptr;
  return surface;
}

DrawState SceneRenderer::placed(const DrawState& state) const {
  if (shift_.x == 0 && shift_.y == 0) return state;
  DrawState out = state;
  out.world.tx += shift_.x;
  out.world.ty += shift_.y;
  return out;
}

SDL_Rect SceneRenderer::pixelsOf(const SDL_FRect& r) const {
  if (retained_) return {pixel(r.x), pixel(r.y), pixel(r.w), pixel(r.h)};
  return outerPixels({r.x, r.y, r.w, r.h});
}

}  // namespace bw::sdl
