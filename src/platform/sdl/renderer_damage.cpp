// What a frame changed: the list of each node's pixels and their digests, the areas
// where it differs from the previous frame's, the opaque nodes that hide others, and
// the move of a scroll view's pixels.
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

bool SceneRenderer::visit(const Node& node, const SDL_Rect& raw, std::uint64_t look, const SDL_Rect& opaque, bool exact,
                          bool movable) {
  const SDL_Rect clip = clips_.empty() ? targetSize_ : clips_.back();
  const SDL_Rect bounds = intersect(raw, clip);
  if (bounds.w <= 0 || bounds.h <= 0) return false;
  if (pass_ == Pass::List) {
    items_.push_back({&node, bounds, raw, Digest{}.add(look).add(raw).add(bounds).value, look, intersect(opaque, bounds),
                      maskDepth_ > 0, exact, movable && maskDepth_ == 0});
    for (OpenClip& open : open_)
      if (open.clipping) open.content = Digest{open.content}.add(items_.back().digest).value;
    return false;
  }
  strips_.clear();
  // A backdrop's leading node: restored already (not drawn), or drawn whole to be kept.
  if (plan_ && backdropLeads(node)) return plan_->use == AreaPlan::Use::Keep;
  if (const SDL_Rect* cover = open_.empty() ? coverOf(node) : nullptr) {
    // The parts of the bounds around the cover: above, below, left and right of it.
    const SDL_Rect& c = *cover;
    const SDL_Rect parts[4] = {{bounds.x, bounds.y, bounds.w, c.y - bounds.y},
                               {bounds.x, c.y + c.h, bounds.w, bounds.y + bounds.h - c.y - c.h},
                               {bounds.x, c.y, c.x - bounds.x, c.h},
                               {c.x + c.w, c.y, bounds.x + bounds.w - c.x - c.w, c.h}};
    for (const SDL_Rect& part : parts) {
      const SDL_Rect visible = intersect(part, clip);
      if (visible.w > 0 && visible.h > 0) strips_.push_back(visible);
    }
    if (strips_.empty()) return false;  // wholly hidden here
  }
  return true;
}

bool SceneRenderer::onScreen(const SDL_Rect& r) const {
  const SDL_Rect clip = clips_.empty() ? targetSize_ : clips_.back();
  return r.w > 0 && r.h > 0 && meets(r, clip);
}

bool SceneRenderer::coveredWhole(const SDL_Rect& area) const {
  return std::any_of(items_.begin(), items_.end(), [&](const Item& item) {
    if (item.masked || item.opaque.w <= 0) return false;
    const SDL_Rect inside = intersect(item.opaque, area);
    return SDL_RectEquals(&inside, &area) == SDL_TRUE;
  });
}

void SceneRenderer::findCovers() {
  covers_.clear();
  // Only nodes this frame draws need their covers (a still map redrawing a chest's area
  // looks at the few nodes there, not at all of them); only opaque ones cover.
  std::vector<std::size_t>& opaque = damage_.opaque;
  opaque.clear();
  for (std::size_t j = 0; j < items_.size(); ++j)
    if (!items_[j].masked && items_[j].opaque.w > 0) opaque.push_back(j);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& below = items_[i];
    if (below.masked || !below.exact) continue;
    if (std::none_of(redrawn_.begin(), redrawn_.end(), [&](const SDL_Rect& a) { return meets(a, below.bounds); })) continue;
    SDL_Rect best{0, 0, 0, 0};
    for (auto j = std::upper_bound(opaque.begin(), opaque.end(), i); j != opaque.end(); ++j) {
      const Item& above = items_[*j];
      const SDL_Rect hidden = intersect(below.bounds, above.opaque);
      if (area(hidden) > area(best)) best = hidden;
    }
    // Worth it when it hides a good part of the node.
    if (area(best) * 4 >= area(below.bounds)) covers_.emplace_back(below.node, best);
  }
  // Sorted by node, for the draw's lookups (a node listed twice keeps its first cover).
  std::stable_sort(covers_.begin(), covers_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

const SDL_Rect* SceneRenderer::coverOf(const Node& node) const {
  const auto it = std::lower_bound(covers_.begin(), covers_.end(), &node,
                                   [](const std::pair<const Node*, SDL_Rect>& c, const Node* n) { return c.first < n; });
  return it != covers_.end() && it->first == &node ? &it->second : nullptr;
}

// A scroll view listed in both frames, in the same clip, whose content moved by whole
// pixels (less than the view): the largest such view, when there is one.
SceneRenderer::Move SceneRenderer::findMove() const {
  Move best;
  if (!retained_) return best;
  for (const Scroller& now : scrollers_) {
    const auto was = std::find_if(previousScrollers_.begin(), previousScrollers_.end(),
                                  [&](const Scroller& s) { return s.node == now.node; });
    if (was == previousScrollers_.end() || !SDL_RectEquals(&was->clip, &now.clip)) continue;
    const SDL_Point by{now.origin.x - was->origin.x, now.origin.y - was->origin.y};
    if ((by.x == 0 && by.y == 0) || std::abs(by.x) >= now.clip.w || std::abs(by.y) >= now.clip.h) continue;
    const SDL_Rect to = intersect(now.clip, offset(now.clip, by));
    if (best.on && area(to) <= area(best.to)) continue;
    best = {true, now.clip, by, to, now.first, now.last, was->first, was->last};
  }
  return best;
}

// The areas where this frame's list differs from the previous one's, merged into a few
// rectangles (all of the output when they would cover most of it). With a move, the
// previous frame's pixels inside the view are where the move put them: an item of the
// view that moved with it and is otherwise the same needs nothing; what lies over or under
// the view is drawn again there, and where the move carried its pixels; the strip coming
// into the view is drawn.
void SceneRenderer::changedAreas(const Move& move, std::vector<bool>& sameAsBefore, std::vector<SDL_Rect>& out) {
  // The buffers live from frame to frame: a frame at rest allocates nothing here.
  Damage& d = damage_;
  std::vector<SDL_Rect>& changed = d.changed;
  changed.clear();
  sameAsBefore.assign(items_.size(), false);
  auto insideNow = [&](std::size_t i) { return move.on && i >= move.first && i < move.last; };
  auto insideBefore = [&](std::size_t j) { return move.on && j >= move.previousFirst && j < move.previousLast; };
  auto carried = [&](const SDL_Rect& r) { return intersect(offset(r, move.by), move.clip); };
  // Where a previous item's pixels are now.
  auto wasAt = [&](std::size_t j) {
    const SDL_Rect& b = previous_[j].bounds;
    if (!move.on || !meets(b, move.clip)) return changed.push_back(b);
    changed.push_back(carried(b));
    if (!insideBefore(j)) changed.push_back(b);
  };
  // A node's place in the previous list: most often the place after the last one found (a
  // list like the previous one), else looked up among the previous nodes sorted, which are
  // sorted only when needed.
  d.before.clear();
  std::size_t expected = 0;
  auto previousPlace = [&](const Node* node) -> std::size_t {
    if (expected < previous_.size() && previous_[expected].node == node) return expected++;
    if (d.before.empty()) {
      d.before.reserve(previous_.size());
      for (std::size_t j = 0; j < previous_.size(); ++j) d.before.emplace_back(previous_[j].node, j);
      std::sort(d.before.begin(), d.before.end());
    }
    const auto it = std::lower_bound(d.before.begin(), d.before.end(), std::pair<const Node*, std::size_t>{node, 0});
    if (it == d.before.end() || it->first != node) return SIZE_MAX;
    expected = it->second + 1;
    return it->second;
  };
  d.kept.assign(previous_.size(), false);
  // Previous positions of the nodes still listed, in this frame's order.
  std::vector<std::size_t>& order = d.order;
  std::vector<std::size_t>& orderItem = d.orderItem;
  order.clear();
  orderItem.clear();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& now = items_[i];
    const std::size_t j = previousPlace(now.node);
    if (j == SIZE_MAX || d.kept[j]) {
      changed.push_back(now.bounds);
      continue;
    }
    const Item& was = previous_[j];
    d.kept[j] = true;
    bool same = false;
    if (insideNow(i) && insideBefore(j)) {
      // Moved with the view, pixel for pixel: the same look, whole pixels further, the same
      // part of it seen; drawn scaled, not cut by the view (its sampling depends on the cut).
      const SDL_Rect expectedAt = offset(was.raw, move.by);
      const SDL_Rect seenNow = intersect(now.bounds, move.to), seenBefore = intersect(offset(was.bounds, move.by), move.to);
      same = now.movable && was.movable && now.look == was.look && SDL_RectEquals(&now.raw, &expectedAt) &&
             SDL_RectEquals(&seenNow, &seenBefore) &&
             (now.exact || (SDL_RectEquals(&now.bounds, &now.raw) && SDL_RectEquals(&was.bounds, &was.raw)));
    } else if (insideNow(i) == insideBefore(j)) {
      same = was.digest == now.digest;
    }
    sameAsBefore[i] = same;
    if (!same) {
      wasAt(j);
      changed.push_back(now.bounds);
    } else if (move.on && !insideNow(i) && (meets(now.bounds, move.clip) || meets(was.bounds, move.clip))) {
      // Over or under the view: drawn again there, and where the move carried its pixels.
      changed.push_back(intersect(now.bounds, move.clip));
      changed.push_back(carried(was.bounds));
    }
    order.push_back(j);
    orderItem.push_back(i);
  }
  for (std::size_t j = 0; j < previous_.size(); ++j)
    if (!d.kept[j]) wasAt(j);
  if (move.on) {
    // The strip coming into the view: the parts of it the move did not fill.
    const SDL_Rect& c = move.clip;
    const SDL_Rect& t = move.to;
    for (const SDL_Rect& part : {SDL_Rect{c.x, c.y, c.w, t.y - c.y}, SDL_Rect{c.x, t.y + t.h, c.w, c.y + c.h - t.y - t.h},
                                 SDL_Rect{c.x, t.y, t.x - c.x, t.h}, SDL_Rect{t.x + t.w, t.y, c.x + c.w - t.x - t.w, t.h}})
      if (part.w > 0 && part.h > 0) changed.push_back(part);
  }
  // A node drawn in another order among the others: every node off the longest run that
  // kept its order is marked (both places), which covers every pair that swapped.
  std::vector<std::size_t>& tails = d.tails;
  std::vector<std::size_t>& tailAt = d.tailAt;
  std::vector<std::size_t>& link = d.link;
  tails.clear();
  tailAt.clear();
  link.assign(order.size(), SIZE_MAX);
  for (std::size_t k = 0; k < order.size(); ++k) {
    const auto pos = std::lower_bound(tails.begin(), tails.end(), order[k]) - tails.begin();
    if (pos > 0) link[k] = tailAt[static_cast<std::size_t>(pos - 1)];
    if (static_cast<std::size_t>(pos) == tails.size()) {
      tails.push_back(order[k]);
      tailAt.push_back(k);
    } else {
      tails[static_cast<std::size_t>(pos)] = order[k];
      tailAt[static_cast<std::size_t>(pos)] = k;
    }
  }
  std::vector<bool>& inRun = d.inRun;
  inRun.assign(order.size(), false);
  for (std::size_t k = tailAt.empty() ? SIZE_MAX : tailAt.back(); k != SIZE_MAX; k = link[k]) inRun[k] = true;
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (inRun[k]) continue;
    sameAsBefore[orderItem[k]] = false;
    wasAt(order[k]);
    changed.push_back(items_[orderItem[k]].bounds);
  }

  // Merged while their union wastes little. Two that overlap but would waste much stay
  // apart (a strip along the view's edge and the HUD across its top): the pixels they
  // share are drawn twice, the same both times.
  auto worthMerging = [](const SDL_Rect& a, const SDL_Rect& b) { return area(unite(a, b)) <= (area(a) + area(b)) * 5 / 4; };
  std::vector<SDL_Rect>& areas = out;
  areas.clear();
  for (SDL_Rect r : changed) {
    if (r.w <= 0 || r.h <= 0) continue;
    r = intersect({r.x - 1, r.y - 1, r.w + 2, r.h + 2}, targetSize_);
    bool merged = true;
    while (merged) {
      merged = false;
      for (auto a = areas.begin(); a != areas.end(); ++a) {
        if (worthMerging(*a, r)) {
          r = unite(*a, r);
          areas.erase(a);
          merged = true;
          break;
        }
      }
    }
    areas.push_back(r);
  }
  // An area that meets a node drawn scaled takes in the whole node (each area drawn then
  // holds every scaled node it meets whole), and is merged again.
  for (bool grew = true; grew;) {
    grew = false;
    for (SDL_Rect& a : areas) {
      for (const Item& item : items_) {
        if (item.exact || !meets(a, item.bounds)) continue;
        const SDL_Rect u = unite(a, item.bounds);
        if (!SDL_RectEquals(&u, &a)) {
          a = u;
          grew = true;
        }
      }
    }
    for (std::size_t i = 0; i < areas.size() && !grew; ++i)
      for (std::size_t j = i + 1; j < areas.size(); ++j)
        if (worthMerging(areas[i], areas[j])) {
          areas[i] = unite(areas[i], areas[j]);
          areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
          grew = true;
          break;
        }
  }
  long total = 0;
  for (const SDL_Rect& a : areas) total += area(a);
  if (areas.size() > 12 || total * 2 > area(targetSize_)) areas.assign(1, targetSize_);
}

}  // namespace bw::sdl
