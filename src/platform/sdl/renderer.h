#pragma once
// Draws a scene graph with an SDL renderer: the tree in drawing order, with the cascaded
// opacity and tint, sprites, clips and buttons from their images, colour layers, text in
// the TrueType styles (English and Chinese) and in the bitmap fonts, scroll views clipped
// to their view, and clipping nodes masked by their stencil image's alpha.
#include <SDL.h>

#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "host/render_walk.h"
#include "platform/sdl/resources.h"
#include "platform/sdl/viewport.h"

namespace bw {
class Node;
class ClippingNode;
class TextNode;
}  // namespace bw

namespace bw::sdl {

class SceneRenderer : private SceneVisitor {
 public:
  SceneRenderer(SDL_Renderer* renderer, Resources& resources);
  ~SceneRenderer() override;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Clears the output to the bar colour and draws the tree rooted at `root` (its space is
  // the design screen) into the viewport. Does not present.
  void renderFrame(const Node& root, const Viewport& viewport);

  // Bar colour around the letter-boxed screen.
  static constexpr SDL_Color kBars{0, 0, 0, 255};

 private:
  void draw(const Node& node, const DrawState& state) override;
  void beginClip(const Node& clipper, const Rect& area, const DrawState& stencil) override;
  void endClip(const Node& clipper) override;

  void drawImage(std::string_view name, const Node& node, const DrawState& state, const Rect& textureRect,
                 Color3 tint, double alpha);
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

  // One open clip: a scroll view's rect, or a clipping node drawing off screen.
  struct OpenClip {
    bool offscreen = false;
    DrawState stencil;
    SDL_Rect region{0, 0, 0, 0};   // in the outer target's pixels
    SDL_Texture* outerTarget = nullptr;
    Viewport outerViewport;
    SDL_Rect outerSize{0, 0, 0, 0};
    std::vector<SDL_Rect> outerClips;
  };

  SDL_Renderer* renderer_;
  Resources& resources_;
  Viewport viewport_;      // the design screen in the current target
  std::vector<SDL_Rect> clips_;
  std::vector<OpenClip> open_;
  SDL_Rect targetSize_{0, 0, 0, 0};
  std::map<std::tuple<int, int, int>, SDL_Texture*> targets_;
  std::map<std::tuple<int, int, int>, SDL_Texture*> uploads_;
  std::vector<std::uint8_t> scratch_;
};

}  // namespace bw::sdl
