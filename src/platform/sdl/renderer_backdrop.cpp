// Kept backdrops: a small area drawn frame after frame (the map's chest, the title's
// breathing start button) keeps its pixels after the items drawn first in it that stay the
// same (sky, ground, hills; the title's background). While those items are the same nodes
// with the same digests and bounds, in the same order, a frame restores the area from the
// copy, a memcpy a row, and draws only the items after them.
//
// The copy is taken while the area is drawn in full: cleared, its leading items drawn
// whole (no part of them left out under a later opaque node, whose place may change), and
// copied before the first item after them. Items inside clipping nodes and items drawn
// scaled never lead; frames that move a scroll view's pixels neither keep nor restore.
#include "platform/sdl/renderer.h"

#include <algorithm>
#include <cstring>

#include "display/node.h"

#include "platform/sdl/renderer_pixels.h"

namespace bw::sdl {

using namespace renderer_detail;

namespace {

bool inside(const SDL_Rect& a, const SDL_Rect& box) {
  const SDL_Rect both = intersect(a, box);
  return both.w > 0 && SDL_RectEquals(&both, &a) == SDL_TRUE;
}

// Copies `rect`'s rows between the surface and a packed buffer of `box` (which holds rect).
void copyRows(SDL_Surface* s, const SDL_Rect& rect, std::uint8_t* buffer, const SDL_Rect& box, bool toSurface) {
  const int bpp = s->format->BytesPerPixel;
  const std::size_t row = static_cast<std::size_t>(rect.w) * bpp;
  for (int y = 0; y < rect.h; ++y) {
    std::uint8_t* onSurface = static_cast<std::uint8_t*>(s->pixels) +
                              static_cast<std::ptrdiff_t>(rect.y + y) * s->pitch + static_cast<std::ptrdiff_t>(rect.x) * bpp;
    std::uint8_t* kept = buffer + (static_cast<std::size_t>(rect.y - box.y + y) * box.w + (rect.x - box.x)) * bpp;
    if (toSurface) {
      std::memcpy(onSurface, kept, row);
    } else {
      std::memcpy(kept, onSurface, row);
    }
  }
}

// An item can lead when its pixels in any part of it are those of it drawn whole, on the
// target itself: copied one to one, outside clipping nodes.
bool canLead(const Node& node, bool masked, bool exact) { return !masked && exact && node.kind() != NodeKind::ClippingNode; }

}  // namespace

std::size_t SceneRenderer::backdropBytes() const {
  std::size_t bytes = 0;
  for (const Backdrop& b : backdrops_) bytes += b.pixels.size();
  return bytes;
}

std::size_t SceneRenderer::finishedBytes() const {
  std::size_t bytes = 0;
  for (const Backdrop& b : backdrops_)
    for (const Finished& f : b.finished) bytes += f.pixels.size();
  return bytes;
}

std::size_t SceneRenderer::leadingMatch(const Backdrop& backdrop) const {
  std::size_t n = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (!meets(item.bounds, backdrop.box)) continue;
    if (n == backdrop.leading.size()) return i;
    const Leading& was = backdrop.leading[n++];
    if (item.node != was.node || item.digest != was.digest || !SDL_RectEquals(&item.bounds, &was.bounds) ||
        !canLead(*item.node, item.masked, item.exact))
      return SIZE_MAX;
  }
  return n == backdrop.leading.size() ? items_.size() : SIZE_MAX;
}

std::size_t SceneRenderer::leadingOf(const SDL_Rect& box, const std::vector<bool>& same,
                                     std::vector<Leading>& out) const {
  out.clear();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (!meets(item.bounds, box)) continue;
    if (!same[i] || !canLead(*item.node, item.masked, item.exact)) return i;
    out.push_back({item.node, item.digest, item.bounds});
  }
  return items_.size();
}

void SceneRenderer::planBackdrops(const std::vector<bool>& same) {
  plans_.assign(redrawn_.size(), AreaPlan{});
  restored_.clear();
  replayed_.clear();
  if (whole_ || !targetSurface()) {
    // Drawn whole (the output, the viewport or the target's pixels changed): start afresh.
    backdrops_.clear();
    return;
  }
  std::erase_if(backdrops_, [&](const Backdrop& b) { return b.box.w <= 0 || frame_ - b.used > kBackdropIdleFrames; });
  for (Backdrop& b : backdrops_)
    std::erase_if(b.finished, [&](const Finished& f) { return frame_ - f.used > kBackdropIdleFrames; });
  if (move_.on) return;
  const long most = area(targetSize_) / kBackdropShare;
  // A backdrop is restored by any areas of a frame, or kept by one.
  enum class Taken { No, Restored, Kept };
  std::vector<Taken> taken(backdrops_.size(), Taken::No);
  auto plan = [&](AreaPlan& p, AreaPlan::Use use, std::size_t b, std::size_t split) {
    p.use = use;
    p.backdrop = b;
    p.split = split < items_.size() ? items_[split].node : nullptr;
    const std::vector<Leading>& leading = use == AreaPlan::Use::Keep ? p.leading : backdrops_[b].leading;
    p.nodes.clear();
    for (const Leading& l : leading) p.nodes.push_back(l.node);
    std::sort(p.nodes.begin(), p.nodes.end());
    taken[b] = use == AreaPlan::Use::Keep ? Taken::Kept : Taken::Restored;
    backdrops_[b].used = frame_;
  };
  // An area that meets a node drawn scaled holds all of it (such nodes are drawn whole).
  auto cutsScaled = [&](const SDL_Rect& a) {
    return std::any_of(items_.begin(), items_.end(),
                       [&](const Item& item) { return !item.exact && meets(a, item.bounds) && !inside(item.bounds, a); });
  };
  for (std::size_t k = 0; k < redrawn_.size(); ++k) {
    SDL_Rect& a = redrawn_[k];
    AreaPlan& p = plans_[k];
    if (area(a) > most) continue;
    for (std::size_t b = 0; b < backdrops_.size() && p.use == AreaPlan::Use::None; ++b) {
      const Backdrop& backdrop = backdrops_[b];
      if (taken[b] == Taken::Kept || !meets(a, backdrop.box)) continue;
      const std::size_t split = leadingMatch(backdrop);
      if (split == SIZE_MAX) continue;
      if (inside(a, backdrop.box)) {
        plan(p, AreaPlan::Use::Restore, b, split);
        // What decides the area's pixels over the backdrop: the items after the leading
        // ones that meet it, in order.
        Digest key;
        key.add(a);
        for (std::size_t i = split; i < items_.size(); ++i) {
          const Item& item = items_[i];
          if (!meets(item.bounds, a)) continue;
          key.add(static_cast<const void*>(item.node)).add(item.digest).add(item.bounds);
        }
        p.key = key.value;
        continue;
      }
      // Beside a backdrop still good (a button breathing out): the union is drawn once and
      // kept, when it holds the same leading nodes and stays small.
      const SDL_Rect grown = unite(a, backdrop.box);
      if (taken[b] != Taken::No || area(grown) > most || cutsScaled(grown)) continue;
      const std::size_t grownSplit = leadingOf(grown, same, p.leading);
      const auto inBox = std::count_if(p.leading.begin(), p.leading.end(),
                                       [&](const Leading& l) { return meets(l.bounds, backdrop.box); });
      if (static_cast<std::size_t>(inBox) != backdrop.leading.size()) continue;
      a = grown;
      plan(p, AreaPlan::Use::Keep, b, grownSplit);
    }
    if (p.use != AreaPlan::Use::None) continue;
    // Kept where an area was drawn in the frame before too: a decoration redrawn frame
    // after frame, not a card put down once.
    if (std::none_of(lastRedrawn_.begin(), lastRedrawn_.end(), [&](const SDL_Rect& r) { return meets(r, a); })) continue;
    const std::size_t split = leadingOf(a, same, p.leading);
    if (p.leading.empty()) continue;
    // Into a backdrop over the same place that no longer holds, a new one, or the one least
    // recently used.
    std::size_t slot = backdrops_.size();
    for (std::size_t b = 0; b < backdrops_.size() && slot == backdrops_.size(); ++b)
      if (taken[b] == Taken::No && meets(a, backdrops_[b].box)) slot = b;
    if (slot == backdrops_.size() && backdrops_.size() >= kBackdrops) {
      for (std::size_t b = 0; b < backdrops_.size(); ++b)
        if (taken[b] == Taken::No && (slot == backdrops_.size() || backdrops_[b].used < backdrops_[slot].used)) slot = b;
      if (slot == backdrops_.size()) {
        p.leading.clear();
        continue;
      }
    }
    if (slot == backdrops_.size()) {
      backdrops_.emplace_back();
      taken.push_back(Taken::No);
    }
    plan(p, AreaPlan::Use::Keep, slot, split);
  }
}

bool SceneRenderer::backdropLeads(const Node& node) {
  if (plan_->use == AreaPlan::Use::None) return false;
  if (std::binary_search(plan_->nodes.begin(), plan_->nodes.end(), &node)) return true;
  if (plan_->use == AreaPlan::Use::Keep && !keptNow_) {
    if (&node == plan_->split) {
      keepBackdrop();
    } else {
      // Another item first: drawn otherwise than listed, so nothing is kept.
      keptNow_ = true;
      backdrops_[plan_->backdrop] = Backdrop{};
    }
  }
  return false;
}

bool SceneRenderer::restoreBackdrop(const SDL_Rect& area) {
  SDL_Surface* s = targetSurface();
  Backdrop& backdrop = backdrops_[plan_->backdrop];
  SDL_RenderFlush(renderer_);  // nothing queued may land after the copy
  if (!s || SDL_GetRenderTarget(renderer_) || (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)) {
    plan_->use = AreaPlan::Use::None;  // drawn in full instead
    return false;
  }
  copyRows(s, area, backdrop.pixels.data(), backdrop.box, true);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  restored_.push_back(area);
  return true;
}

bool SceneRenderer::replayFinished(const SDL_Rect& area) {
  Backdrop& backdrop = backdrops_[plan_->backdrop];
  const auto it = std::find_if(backdrop.finished.begin(), backdrop.finished.end(), [&](const Finished& f) {
    return f.key == plan_->key && SDL_RectEquals(&f.area, &area) == SDL_TRUE;
  });
  if (it == backdrop.finished.end()) return false;
  SDL_Surface* s = targetSurface();
  SDL_RenderFlush(renderer_);
  if (!s || SDL_GetRenderTarget(renderer_) || (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)) return false;
  copyRows(s, area, it->pixels.data(), area, true);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  it->used = frame_;
  restored_.push_back(area);
  replayed_.push_back(area);
  return true;
}

void SceneRenderer::keepFinished(const SDL_Rect& area) {
  // Only a small decoration's (the chest's glow, not the title's breathing button, whose
  // pictures would take several megabytes for a tenth of a per cent of a core).
  if (renderer_detail::area(area) * kFinishedAreaShare > renderer_detail::area(targetSize_)) return;
  Backdrop& backdrop = backdrops_[plan_->backdrop];
  // Kept the second time: an area drawn once (a card put down over the decoration) is not.
  const auto seen = std::find(backdrop.seen.begin(), backdrop.seen.end(), plan_->key);
  if (seen == backdrop.seen.end()) {
    if (backdrop.seen.size() >= kSeenKeys) backdrop.seen.erase(backdrop.seen.begin());
    backdrop.seen.push_back(plan_->key);
    return;
  }
  SDL_Surface* s = targetSurface();
  if (!s) return;
  const std::size_t bytes = static_cast<std::size_t>(renderer_detail::area(area)) * s->format->BytesPerPixel;
  if (finishedBytes() + bytes > static_cast<std::size_t>(renderer_detail::area(targetSize_)) * 4 / kFinishedShare) return;
  SDL_RenderFlush(renderer_);  // the items drawn are in the target
  if (SDL_GetRenderTarget(renderer_) || (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)) return;
  Finished finished{area, plan_->key, std::vector<std::uint8_t>(bytes), frame_};
  copyRows(s, area, finished.pixels.data(), area, false);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  backdrop.finished.push_back(std::move(finished));
}

void SceneRenderer::keepBackdrop() {
  keptNow_ = true;
  Backdrop& backdrop = backdrops_[plan_->backdrop];
  const SDL_Rect& box = redrawn_[static_cast<std::size_t>(plan_ - plans_.data())];
  SDL_Surface* s = targetSurface();
  SDL_RenderFlush(renderer_);  // the leading items' pixels are in the target
  if (!s || SDL_GetRenderTarget(renderer_) || (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)) {
    backdrop = Backdrop{};  // none kept; let go at the next frame
    return;
  }
  backdrop.pixels.resize(static_cast<std::size_t>(area(box)) * s->format->BytesPerPixel);
  copyRows(s, box, backdrop.pixels.data(), box, false);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  // Finished frames were over the scenery kept before.
  backdrop.finished.clear();
  backdrop.seen.clear();
  backdrop.box = box;
  backdrop.leading = std::move(plan_->leading);
  backdrop.used = frame_;
}

}  // namespace bw::sdl
