#pragma once
// An image sprite: draws one image from the asset root's images/ folder. An empty sprite
// (no image) is the base of screen classes; it draws nothing and has no size.
#include <memory>
#include <string>
#include <string_view>

#include "display/image_holds.h"
#include "display/node.h"

namespace bw {

class Sprite : public Node {
 public:
  Sprite();  // anchored at its centre
  static std::shared_ptr<Sprite> create(std::string_view image = {});
  NodeKind kind() const override { return NodeKind::Sprite; }

  // Replaces the image by its file name ("settingbg.png"); the content size becomes the
  // image's size. A name that does not exist is reported and leaves the sprite blank.
  void setTexture(std::string_view image);
  // The image drawn, "" for none.
  const std::string& texture() const { return texture_.name(); }
  const display::HeldImage& textureHold() const { return texture_; }
  // Part of the image to draw, in image pixels from its top left; empty means all of it.
  // The content size becomes that part's size in points.
  Rect textureRect() const { return textureRect_; }
  void setTextureRect(Rect r);

 private:
  display::HeldImage texture_;
  Rect textureRect_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace bw
