#pragma once
// Draws a scene graph with an SDL renderer: the tree in drawing order, with the cascaded
// opacity and tint, sprites, clips and buttons from their images, colour layers, text in
// the TrueType styles (English and Chinese) and in the bitmap fonts, scroll views clipped
// to their view, and clipping nodes masked by their stencil image's alpha.
#include <SDL.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "platform/sdl/resources.h"
#include "platform/sdl/viewport.h"

namespace bw {
class Node;
class ClippingNode;
class TextNode;
}  // namespace bw

namespace bw::sdl {

class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, Resources& resources);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Clears the output to the bar colour and draws the tree rooted at `root` (its space is
  // the design screen) into the viewport. Does not present.
  void renderFrame(const Node& root, const Viewport& viewport);

  // Bar colour around the letter-boxed screen.
  static constexpr SDL_Color kBars{0, 0, 0, 255};

 private:
  void drawTree(const Node& node, const Affine& parentWorld, double parentAlpha, Color3 inherited);
  void drawChildren(const Node& node, const Affine& world, double alpha, Color3 inherited);
  void drawImage(std::string_view name, const Node& node, const Affine& world, const Rect& textureRect,
                 double alpha, Color3 tint);
  void drawText(const TextNode& node, const Affine& world, double alpha, Color3 tint);
  void drawBitmapText(const TextNode& node, const Affine& world, double alpha, Color3 tint);
  void drawClipping(const ClippingNode& node, const Affine& world, double alpha, Color3 inherited);

  // Clip rects (in the current target's pixels) and render targets nest.
  void pushClip(const SDL_Rect& rect);
  void popClip();
  void applyClip();
  SDL_Rect targetBounds() const;
  SDL_Texture* pooledTexture(std::map<std::pair<int, int>, SDL_Texture*>& pool, int w, int h, int access);

  SDL_Renderer* renderer_;
  Resources& resources_;
  Viewport viewport_;      // the design screen in the current target
  std::vector<SDL_Rect> clips_;
  SDL_Rect targetSize_{0, 0, 0, 0};
  std::map<std::pair<int, int>, SDL_Texture*> targets_;
  std::map<std::pair<int, int>, SDL_Texture*> uploads_;
  std::vector<std::uint8_t> scratch_;
};

}  // namespace bw::sdl
