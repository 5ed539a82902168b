#pragma once
// Draws a scene graph with an SDL renderer: the tree in drawing order, with the cascaded
// opacity and tint, sprites, clips and buttons from their images, colour layers, text in
// the TrueType styles (every language of the tables) and in the bitmap fonts, scroll views clipped
// to their view, and clipping nodes masked by their stencil image's alpha.
//
// A frame is walked first to list what it draws (each node's pixels: where, and a digest
// of everything that decides them) and then drawn. On a renderer whose target keeps its
// pixels from frame to frame (the software one), only the areas where the list differs
// from the previous frame's are drawn again: a moved, changed, added, removed or restacked
// node marks its old and new places. Other renderers, and any frame after the output or
// the viewport changed, draw everything.
//
// A scroll view's content is placed on whole output pixels (its offset rounded), so a
// scroll moves every pixel of it by whole pixels. On the software renderer a frame in
// which a scroll view's content moved and nothing in it changed moves the pixels already
// drawn in the view by that offset, and draws only the strip that comes into the view,
// what changed, and what lies over the view or shows through under it (a HUD above it):
// the picture is the one a frame drawn whole would give.
//
// A small area drawn frame after frame (a looping decoration) keeps a copy of its pixels
// after the nodes drawn first in it that do not change (the scenery under it): while those
// stay the same, a frame restores the copy and draws only the nodes after them
// (renderer_backdrop.cpp).
#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "display/geometry.h"
#include "display/render_walk.h"
#include "platform/sdl/resources.h"
#include "platform/sdl/viewport.h"

namespace bw {
class Node;
class ClippingNode;
class ColorLayer;
class TextNode;
}  // namespace bw

namespace bw::sdl {

class SceneRenderer : private SceneVisitor {
 public:
  // `pixels` is the surface a software renderer draws into, when it was made on one; a
  // window's software renderer draws into the window's surface, found without it.
  SceneRenderer(SDL_Renderer* renderer, Resources& resources, SDL_Surface* pixels = nullptr);
  ~SceneRenderer() override;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Draws the tree rooted at `root` (its space is the design screen) into the viewport,
  // bars in the bar colour around it: what changed since the previous frame, or all of
  // it. Does not present.
  void renderFrame(const Node& root, const Viewport& viewport);
  // The next frame draws every pixel (the target lost its pixels, say).
  void invalidate() { whole_ = true; }
  // The images a frame of this tree shows (sprites, clips, buttons, stencils), each once.
  static std::vector<std::string> imagesShown(const Node& root);
  // True where frames are drawn in parts (the target keeps its pixels).
  bool drawsInParts() const { return retained_; }
  // The areas the last frame changed (drew, or moved pixels in), in output pixels.
  const std::vector<SDL_Rect>& drawnAreas() const { return drawn_; }
  // The areas the last frame drew again, in output pixels (the moved area left out).
  const std::vector<SDL_Rect>& redrawnAreas() const { return redrawn_; }
  // The areas of the last frame whose pixels under what changed were restored from a kept
  // backdrop rather than drawn.
  const std::vector<SDL_Rect>& restoredAreas() const { return restored_; }
  // The bytes the kept backdrops hold.
  std::size_t backdropBytes() const;
  // The bytes of the finished frames kept over them (at most kFinishedShare of the output).
  std::size_t finishedBytes() const;
  // The areas of the last frame whose finished pixels were copied, nothing drawn there
  // (also among restoredAreas).
  const std::vector<SDL_Rect>& replayedAreas() const { return replayed_; }
  // The area whose pixels the last frame moved with a scroll (empty: none).
  SDL_Rect movedArea() const { return move_.on ? move_.to : SDL_Rect{0, 0, 0, 0}; }
  // False when the last frame drew an image from a texture not made for the size it was
  // drawn at (its size changed, or it was first drawn at another): drawn once more at
  // the same size, it gets its own texture (Resources::imageAt). A loop that draws only
  // when the scene changes draws that frame too, so an image at rest is never left
  // stretched from another size.
  bool settled() const { return settled_; }

  // The bytes of textures beyond which images not drawn go (Resources::setBudget), in
  // screens of the output's size.
  static constexpr std::size_t kBudgetScreens = 1;
  // Kept backdrops: at most this many, each of an area up to 1/kBackdropShare of the
  // output (the title's start button breathes over 1/15 of it), dropped when not used for
  // kBackdropIdleFrames frames drawn.
  static constexpr std::size_t kBackdrops = 4;
  static constexpr long kBackdropShare = 12;
  static constexpr long long kBackdropIdleFrames = 60;
  // Finished frames over the backdrops (a loop's frames, each area drawn over a kept
  // backdrop as it was drawn before): of areas up to 1/kFinishedAreaShare of the output
  // (the chest's glow is 1/49 of it), at most 1/kFinishedShare of the output's bytes in all
  // (the chest's 20 frames at 1920x1080 take 3.4 MB of 4.1), each dropped when not used for
  // kBackdropIdleFrames frames drawn; an area is kept the second time its key is seen, out
  // of the last kSeenKeys.
  static constexpr long kFinishedAreaShare = 36;
  static constexpr long kFinishedShare = 2;
  static constexpr std::size_t kSeenKeys = 64;
  // Bar colour around the letter-boxed screen.
  static constexpr SDL_Color kBars{0, 0, 0, 255};

 private:
  void draw(const Node& node, const DrawState& state) override;
  void beginClip(const Node& clipper, const Rect& area, const DrawState& stencil) override;
  void endClip(const Node& clipper) override;

  // A drawing state with the rounding of the scroll views it lies in applied.
  DrawState placed(const DrawState& state) const;
  // The rect a float rect is drawn at: on the software renderer its whole pixels, as SDL
  // would take them (truncated), so every pixel drawn is known; elsewhere its outer pixels.
  SDL_Rect pixelsOf(const SDL_FRect& r) const;

  // `serial` is the name's (display::HeldImage::serial).
  void drawImage(std::string_view name, std::uint64_t serial, const Node& node, const DrawState& state,
                 const Rect& textureRect, Color3 tint, double alpha);
  void fill(const Node& node, const DrawState& state, const ColorLayer& layer);
  // A texture copied one to one (at any opacity, in any colour), blended straight into the
  // software renderer's target (renderer_blend.h); false where it is not.
  bool blendIntoTarget(SDL_Texture* texture, const SDL_Rect& at, Uint8 a, Color3 tint);
  // An image stretched from a copy whose pixels are the same all along the stretch.
  void drawUniformStretch(const Node& node, const Image& image, const SDL_Rect& at, std::uint64_t digest, Color3 tint,
                          Uint8 a);
  void drawText(const TextNode& node, const DrawState& state);
  void drawBitmapText(const TextNode& node, const DrawState& state);
  // Masks the pixels drawn for a clipping node by its stencil and draws them back.
  void compositeClip(const ClippingNode& node, const DrawState& stencil, const SDL_Rect& region);

  // Clip rects (in the current target's pixels) and render targets nest.
  void pushClip(const SDL_Rect& rect);
  void popClip();
  void applyClip();
  bool clippedAway() const { return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0); }
  SDL_Texture* pooledTexture(std::map<std::tuple<int, int, int>, SDL_Texture*>& pool, int w, int h, int access);

  // One node's pixels in a frame's list: where they may fall (clipped) and their digest.
  struct Item {
    const Node* node = nullptr;
    SDL_Rect bounds{0, 0, 0, 0};
    SDL_Rect raw{0, 0, 0, 0};     // the bounds before clipping
    std::uint64_t digest = 0;     // of everything that decides its pixels
    std::uint64_t look = 0;       // the same but where it is (its raw bounds)
    SDL_Rect opaque{0, 0, 0, 0};  // pixels it covers whole (hiding what is below)
    bool masked = false;          // drawn inside a clipping node's off-screen target
    bool exact = true;            // copied pixel for pixel: drawn in parts, the same pixels
    bool movable = true;          // its pixels moved by whole pixels are its pixels drawn there
  };
  // A scroll view in a frame's list: its clip, where its content's origin was placed (whole
  // output pixels), and the items drawn inside it, [first, last).
  struct Scroller {
    const Node* node = nullptr;
    SDL_Rect clip{0, 0, 0, 0};
    SDL_Point origin{0, 0};
    std::size_t first = 0, last = 0;
  };
  // A frame's move of a scroll view's pixels: its clip, the offset, the pixels moved (`to`,
  // from `to` less the offset) and its items in this frame's list and the previous one's.
  struct Move {
    bool on = false;
    SDL_Rect clip{0, 0, 0, 0};
    SDL_Point by{0, 0};
    SDL_Rect to{0, 0, 0, 0};
    std::size_t first = 0, last = 0, previousFirst = 0, previousLast = 0;
  };
  enum class Pass { List, Draw };
  // While listing: notes a node's pixels. While drawing: true when they are to be drawn
  // now (their bounds meet the clip), with strips_ set to the parts not hidden by an
  // opaque node drawn later (empty: all of it).
  // Scaled drawing (`exact` false) samples its source by where the clip starts, so such a
  // node is only ever drawn whole.
  // `look` is the digest of everything that decides the pixels but where they are, `raw`.
  bool visit(const Node& node, const SDL_Rect& raw, std::uint64_t look, const SDL_Rect& opaque = {0, 0, 0, 0},
             bool exact = true, bool movable = true);
  // Runs the drawing calls of the node just visited, once per strip.
  template <class Draw>
  void paint(Draw&& drawIt) {
    if (strips_.empty()) return drawIt();
    for (const SDL_Rect& strip : strips_) {
      SDL_RenderSetClipRect(renderer_, &strip);
      drawIt();
    }
    applyClip();
  }
  // True when pixels there would be drawn now (they meet the current clip).
  bool onScreen(const SDL_Rect& r) const;
  // True when a node listed this frame covers all of the area with pixels copied whole.
  bool coveredWhole(const SDL_Rect& area) const;
  // For each listed node, the largest opaque rect of a later node over it.
  void findCovers();
  void walk(const Node& root, const SDL_Rect& area);
  // The scroll view whose pixels this frame may move (see Move), if any.
  Move findMove() const;
  // The areas to draw: where this frame's list differs from the previous one's, given the
  // move (whose strip coming in and what lies over it are drawn too).
  // `same` gets, for each listed item, whether it is as in the previous frame (the same
  // node, digest and place in the order).
  void changedAreas(const Move& move, std::vector<bool>& same, std::vector<SDL_Rect>& out);
  // The cover findCovers found for a node (null: none).
  const SDL_Rect* coverOf(const Node& node) const;
  // The buffers of changedAreas and findCovers, kept from frame to frame.
  struct Damage {
    std::vector<SDL_Rect> changed;
    std::vector<std::pair<const Node*, std::size_t>> before;
    std::vector<bool> kept, inRun;
    std::vector<std::size_t> order, orderItem, tails, tailAt, link, opaque;
  };
  Damage damage_;
  std::vector<bool> same_;  // per item of the list: as in the previous frame
  // The surface the software renderer draws into, when it can be reached.
  SDL_Surface* targetSurface() const;

  // A kept backdrop: the pixels of `box` after its leading items (the items meeting it, in
  // drawing order, before the first that changed when it was kept), and those items.
  struct Leading {
    const Node* node = nullptr;
    std::uint64_t digest = 0;
    SDL_Rect bounds{0, 0, 0, 0};
  };
  // An area's finished pixels over a backdrop: what the items after its leading ones drew
  // there, for the digest of those items (their nodes, digests and bounds, in order).
  struct Finished {
    SDL_Rect area{0, 0, 0, 0};
    std::uint64_t key = 0;
    std::vector<std::uint8_t> pixels;  // area's rows, packed
    long long used = 0;
  };
  struct Backdrop {
    SDL_Rect box{0, 0, 0, 0};
    std::vector<Leading> leading;
    std::vector<std::uint8_t> pixels;  // box's rows, packed
    long long used = 0;                // the frame that last restored or kept it
    std::vector<Finished> finished;    // frames of a loop over it, each kept once seen twice
    std::vector<std::uint64_t> seen;   // keys of areas drawn over it lately (kSeenKeys at most)
  };
  // What drawing one area does with the backdrops: restores one (its leading nodes are not
  // drawn), keeps one (its leading nodes drawn whole, the pixels copied before the rest),
  // or neither.
  struct AreaPlan {
    enum class Use { None, Restore, Keep } use = Use::None;
    std::size_t backdrop = 0;
    std::vector<Leading> leading;       // to keep
    std::vector<const Node*> nodes;     // the leading nodes, sorted
    const Node* split = nullptr;        // the first item after them (null: none)
    std::uint64_t key = 0;              // restoring: the digest of the items after them in the area
  };
  // Decides each area's plan; an area next to a backdrop still good may grow to take it in.
  void planBackdrops(const std::vector<bool>& same);
  // Where a backdrop's leading items are this frame's: the index of the item after them,
  // or SIZE_MAX when they differ.
  std::size_t leadingMatch(const Backdrop& backdrop) const;
  // The leading items of an area this frame, and the index of the item after them.
  std::size_t leadingOf(const SDL_Rect& box, const std::vector<bool>& same, std::vector<Leading>& out) const;
  // While drawing an area: true for a leading node the plan restores (not drawn) or keeps
  // (drawn whole); the backdrop is copied before the first node after them.
  bool backdropLeads(const Node& node);
  bool restoreBackdrop(const SDL_Rect& area);  // false: not restored, to be drawn
  void keepBackdrop();
  // Restoring an area: its finished pixels copied when they were kept (nothing is drawn
  // then); after drawing it, they are kept when this key was seen before and there is room.
  bool replayFinished(const SDL_Rect& area);
  void keepFinished(const SDL_Rect& area);

  // One open clip: a scroll view's rect, or a clipping node drawing off screen.
  struct OpenClip {
    bool offscreen = false;
    bool clipping = false;         // a clipping node's (not a scroll view's)
    std::uint64_t content = 0;     // while listing: a digest of everything drawn inside it
    SDL_Texture* cached = nullptr; // while drawing: its composite from an earlier walk
    DrawState stencil;
    SDL_Rect region{0, 0, 0, 0};   // in the outer target's pixels
    SDL_Texture* outerTarget = nullptr;
    Viewport outerViewport;
    SDL_Rect outerSize{0, 0, 0, 0};
    std::vector<SDL_Rect> outerClips;
    Point outerShift{0, 0};
    std::size_t scroller = SIZE_MAX;  // its entry in scrollers_ (a scroll view, while listing)
    std::size_t item = SIZE_MAX;      // its item in items_ (a clipping node, while listing)
  };

  SDL_Renderer* renderer_;
  Resources& resources_;
  bool retained_ = false;  // the target keeps its pixels between frames
  bool whole_ = true;      // the next frame draws everything
  bool settled_ = true;    // the last frame drew every image from a texture of its size
  Pass pass_ = Pass::Draw;
  std::vector<Item> items_, previous_;
  std::vector<std::pair<const Node*, SDL_Rect>> covers_;  // by node (findCovers)
  std::vector<SDL_Rect> strips_;
  int maskDepth_ = 0;  // clipping nodes open while listing
  std::vector<SDL_Rect> drawn_, redrawn_;
  SDL_Surface* pixels_ = nullptr;
  const void* lastPixels_ = nullptr;  // the target's pixels in the last frame
  Move move_;
  std::vector<Scroller> scrollers_, previousScrollers_;
  Point shift_{0, 0};  // design points added to the nodes drawn inside scroll views
  Viewport lastViewport_;
  SDL_Rect lastOutput_{0, 0, 0, 0};
  Viewport viewport_;      // the design screen in the current target
  std::vector<SDL_Rect> clips_;
  std::vector<OpenClip> open_;
  SDL_Rect targetSize_{0, 0, 0, 0};
  std::map<std::tuple<int, int, int>, SDL_Texture*> targets_;
  std::vector<std::uint8_t> scratch_;
  std::vector<std::string_view> lines_;  // a bitmap label's lines, while it is drawn
  // A clipping node's composite (its children masked by its stencil) is kept with the
  // digest of what made it, and drawn again as it is while that stays the same: a map
  // scrolling under the closed settings panel does not mask the panel's pixels anew.
  struct CachedClip {
    SDL_Texture* texture = nullptr;
    SDL_Rect region{0, 0, 0, 0};
    std::uint64_t content = 0;
  };
  std::map<const Node*, std::uint64_t> clipContent_;  // this frame's, from the list
  std::set<const Node*> hollowClips_;  // clipping nodes none of whose children shows, from the list
  std::map<const Node*, CachedClip> clipCache_;
  // Images and texts resolved by the list, one ref for each in the list's order: a frame
  // that lists the nodes of the frame before finds what they draw without a lookup by name.
  std::vector<Resources::ImageRef> imageRefs_;
  std::vector<Resources::TextRef> textRefs_;
  std::size_t imageRefsUsed_ = 0, textRefsUsed_ = 0;
  // This frame's ref for the image or text being listed (null while drawing).
  Resources::ImageRef* nextImageRef();
  Resources::TextRef* nextTextRef();
  std::vector<Backdrop> backdrops_;
  std::vector<AreaPlan> plans_;  // one per area of redrawn_
  AreaPlan* plan_ = nullptr;     // the area being drawn's
  bool keptNow_ = false;         // the plan's backdrop was copied in this area
  std::vector<SDL_Rect> restored_, replayed_, lastRedrawn_;
  long long frame_ = 0;
};

}  // namespace bw::sdl
