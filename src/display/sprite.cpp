/*
 * Looks up an image's size by name and fits the node's content size to the image or to the part of
 * it shown.
 */
#include "display/sprite.h"

#include "display/diagnostics.h"
#include "display/image_info.h"
#include "display/scene_revision.h"

namespace bw {

Sprite::Sprite() { setAnchor(0.5, 0.5); }

std::shared_ptr<Sprite> Sprite::create(std::string_view image) {
  auto s = std::make_shared<Sprite>();
  if (!image.empty()) s->setTexture(image);
  return s;
}

void Sprite::setTexture(std::string_view image) {
  // The same image with a part selected still goes through, because the call must also clear the
  // rectangle and bring back the full size.
  if (!texture_.empty() && texture_ == image && textureRect_.empty()) return;
  auto size = display::imageSize(image);
  if (!size) {
    display::reportMissing("image", image, origin().empty() ? name() : origin());
    texture_.clear();
    display::markChanged();
    return;
  }
  texture_ = image;
  textureRect_ = {};
  setContentSize(*size);
  display::markChanged();
}

void Sprite::setTextureRect(Rect r) {
  textureRect_ = r;
  if (!r.empty()) setContentSize(r.width / display::kPixelsPerPoint, r.height / display::kPixelsPerPoint);
  display::markChanged();
}

}  // namespace bw
