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

// Digests of what decides a node's pixels.
struct Digest {
  std::uint64_t value = 1469598103934665603ull;
  Digest& add(std::uint64_t v) {
    value = (value ^ v) * 1099511628211ull;
    value ^= value >> 29;
    return *this;
  }
  Digest& add(double v) { return add(static_cast<std::uint64_t>(std::llround(v * 4096.0))); }
  Digest& add(const void* p) { return add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
  Digest& add(std::string_view text) { return add(static_cast<std::uint64_t>(std::hash<std::string_view>{}(text))); }
  Digest& add(const SDL_Rect& r) {
    return add(static_cast<std::uint64_t>(r.x)).add(static_cast<std::uint64_t>(r.y)).add(static_cast<std::uint64_t>(r.w)).add(static_cast<std::uint64_t>(r.h));
  }
  Digest& add(const SDL_FRect& r) { return add(static_cast<double>(r.x)).add(static_cast<double>(r.y)).add(static_cast<double>(r.w)).add(static_cast<double>(r.h)); }
  Digest& add(Color3 c) { return add(static_cast<std::uint64_t>(c.r << 16 | c.g << 8 | c.b)); }
};

bool meets(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b) == SDL_TRUE; }

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out;
  SDL_UnionRect(&a, &b, &out);
  return out;
}

long area(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

// Nearest whole pixels of a drawn rect: a texture of exactly that size is copied one to one.
SDL_Rect snapped(const SDL_FRect& r) {
  return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), static_cast<int>(std::lround(r.w)),
          static_cast<int>(std::lround(r.h))};
}

SDL_Rect offset(const SDL_Rect& r, const SDL_Point& by) { return {r.x + by.x, r.y + by.y, r.w, r.h}; }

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
  redrawn_ = whole_ ? std::vector<SDL_Rect>{output} : changedAreas(move_);
  if (redrawn_.size() == 1 && SDL_RectEquals(&redrawn_.front(), &output)) move_ = Move{};
  drawn_ = redrawn_;
  if (move_.on) drawn_.push_back(move_.to);
  findCovers();
  pass_ = Pass::Draw;
  if (move_.on) {
    // What is drawn already moves with the scroll; only the rest is drawn below.
    SDL_RenderFlush(renderer_);
    movePixels(targetSurface(), move_.to, move_.by);
  }
  for (const SDL_Rect& area : redrawn_) {
    SDL_RenderSetClipRect(renderer_, whole_ ? nullptr : &area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kBars.r, kBars.g, kBars.b, kBars.a);
    if (whole_) {
      SDL_RenderClear(renderer_);
    } else if (!coveredWhole(area)) {
      // Cleared to the bars' colour first, unless something opaque is copied over all of it.
      SDL_RenderFillRect(renderer_, &area);
    }
    walk(root, area);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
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
  const auto cover = open_.empty() ? covers_.find(&node) : covers_.end();
  if (cover != covers_.end()) {
    // The parts of the bounds around the cover: above, below, left and right of it.
    const SDL_Rect& c = cover->second;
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
  std::vector<std::size_t> opaque;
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
    if (area(best) * 4 >= area(below.bounds)) covers_[below.node] = best;
  }
}

SDL_Surface* SceneRenderer::targetSurface() const {
  SDL_Surface* surface = pixels_;
  if (!surface && retained_) {
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) surface = SDL_GetWindowSurface(window);
  }
  if (!surface || surface->w != targetSize_.w || surface->h != targetSize_.h) return nullptr;
  return surface;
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
std::vector<SDL_Rect> SceneRenderer::changedAreas(const Move& move) const {
  std::vector<SDL_Rect> changed;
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
  std::map<const Node*, std::size_t> before;
  for (std::size_t i = 0; i < previous_.size(); ++i) before.emplace(previous_[i].node, i);
  std::vector<bool> kept(previous_.size(), false);
  // Previous positions of the nodes still listed, in this frame's order.
  std::vector<std::size_t> order, orderItem;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& now = items_[i];
    auto it = before.find(now.node);
    if (it == before.end()) {
      changed.push_back(now.bounds);
      continue;
    }
    const std::size_t j = it->second;
    const Item& was = previous_[j];
    kept[j] = true;
    bool same = false;
    if (insideNow(i) && insideBefore(j)) {
      // Moved with the view, pixel for pixel: the same look, whole pixels further, the same
      // part of it seen; drawn scaled, not cut by the view (its sampling depends on the cut).
      const SDL_Rect expected = offset(was.raw, move.by);
      const SDL_Rect seenNow = intersect(now.bounds, move.to), seenBefore = intersect(offset(was.bounds, move.by), move.to);
      same = now.movable && was.movable && now.look == was.look && SDL_RectEquals(&now.raw, &expected) &&
             SDL_RectEquals(&seenNow, &seenBefore) &&
             (now.exact || (SDL_RectEquals(&now.bounds, &now.raw) && SDL_RectEquals(&was.bounds, &was.raw)));
    } else if (insideNow(i) == insideBefore(j)) {
      same = was.digest == now.digest;
    }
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
    if (!kept[j]) wasAt(j);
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
  std::vector<std::size_t> tails, tailAt, link(order.size(), SIZE_MAX);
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
  std::vector<bool> inRun(order.size(), false);
  for (std::size_t k = tailAt.empty() ? SIZE_MAX : tailAt.back(); k != SIZE_MAX; k = link[k]) inRun[k] = true;
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (inRun[k]) continue;
    wasAt(order[k]);
    changed.push_back(items_[orderItem[k]].bounds);
  }

  // Merged while their union wastes little. Two that overlap but would waste much stay
  // apart (a strip along the view's edge and the HUD across its top): the pixels they
  // share are drawn twice, the same both times.
  auto worthMerging = [](const SDL_Rect& a, const SDL_Rect& b) { return area(unite(a, b)) <= (area(a) + area(b)) * 5 / 4; };
  std::vector<SDL_Rect> areas;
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
  if (areas.size() > 12 || total * 2 > area(targetSize_)) return {targetSize_};
  return areas;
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

void SceneRenderer::draw(const Node& node, const DrawState& unplaced) {
  const DrawState state = placed(unplaced);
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
      // Without an image of its own, a pressed button is darkened (a disabled one comes
      // greyed from the walk, with all it holds).
      if (button.isPressed() && button.pressedImage().empty()) tint = scaled(tint, 0.75);
      if (!button.currentImage().empty()) drawImage(button.currentImage(), node, state, Rect{}, tint, alpha);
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

void SceneRenderer::drawImage(std::string_view name, const Node& node, const DrawState& state,
                              const Rect& textureRect, Color3 tint, double alpha) {
  const Size s = node.contentSize();
  const PixelRect box = viewport_.toPixels(state.world.apply(Rect{0, 0, s.width, s.height}));
  const SDL_FRect dest = toF(box);
  const int flip = (state.world.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (state.world.d < 0 ? SDL_FLIP_VERTICAL : 0);
  const Uint8 a = byte(alpha);
  if (textureRect.empty() && !flip) {
    // The whole image, upright: from a texture at the size it is drawn.
    const SDL_Rect at = snapped(dest);
    // Near the screen but not on it (an episode of the map about to scroll in): made
    // ready, without waiting for its file.
    if (!onScreen(at)) return void(resources_.imageAt(name, at.w, at.h, tint, false));
    const Image* image = resources_.imageAt(name, at.w, at.h, tint);
    if (!image) return;
    const std::uint64_t look =
        Digest{}.add(name).add(image->texture).add(std::uint64_t(image->width) << 32 | std::uint64_t(image->height)).add(tint).add(std::uint64_t{a}).value;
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
  const TextImage* text =
      resources_.text({node.text(), label.font(), pixelSize, wrap, alignCode(node.horizontalAlignment()), fit});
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

// A scroll view clips to a rectangle. A clipping node's children are drawn into an
// off-screen texture covering its stencil, which endClip masks on the CPU by the stencil
// image's alpha and draws back: working on pixels keeps this the same on the software
// renderer (screenshots) and on the accelerated one.
void SceneRenderer::beginClip(const Node& clipper, const Rect& unplacedArea, const DrawState& unplacedStencil) {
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
