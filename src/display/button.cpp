/*
 * Picks a button's image from its state and fires a handler when a touch is released on it.
 * handleTouch keeps two flags: one for a touch that began while the button was enabled, one for
 * the pressed look. activate() fires the same handler without a touch.
 */
#include "display/button.h"

#include "display/diagnostics.h"
#include "display/image_info.h"
#include "display/scene_revision.h"

namespace bw {

Button::Button() { setAnchor(0.5, 0.5); }

std::shared_ptr<Button> Button::create(std::string_view normalImage, std::string_view pressedImage,
                                       std::string_view disabledImage) {
  auto b = std::make_shared<Button>();
  if (!normalImage.empty()) b->setImages(normalImage, pressedImage, disabledImage);
  return b;
}

void Button::setImages(std::string_view normal, std::string_view pressed, std::string_view disabled) {
  auto checked = [this](std::string_view image) -> std::string {
    if (image.empty()) return {};
    if (!display::imageSize(image)) {
      display::reportMissing("image", image, origin().empty() ? name() : origin());
      // An unknown image becomes empty, so for the pressed and disabled states currentHold() falls
      // back to the normal one.
      return {};
    }
    return std::string(image);
  };
  normal_ = checked(normal);
  pressed_ = checked(pressed);
  disabled_ = checked(disabled);
  // The size follows the normal image alone; without one the earlier size stays.
  if (auto size = normal_.empty() ? std::nullopt : display::imageSize(normal_.name())) setContentSize(*size);
  display::markChanged();
}

const display::HeldImage& Button::currentHold() const {
  if (!enabled_ && !disabled_.empty()) return disabled_;
  if (pressed_state_ && !pressed_.empty()) return pressed_;
  return normal_;
}

void Button::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) {
    pressed_state_ = false;
    // Forgets a touch in progress, so enabling the button again before the release does not make
    // that touch fire.
    tracking_ = false;
  }
  display::markChanged();
}

void Button::onTouchUpInside(std::function<void(Button&)> handler) { upInside_ = std::move(handler); }

void Button::onTouchUpInside(std::function<void()> handler) {
  if (!handler) {
    upInside_ = nullptr;
    return;
  }
  upInside_ = [h = std::move(handler)](Button&) { h(); };
}

bool Button::activate() {
  if (!enabled_ || !upInside_ || !isOnStage()) return false;
  // A hidden ancestor hides the button as well, so the whole chain of parents is checked.
  for (const Node* n = this; n; n = n->parent()) {
    if (!n->visible()) return false;
  }
  auto handler = upInside_;  // the handler may replace itself or release the button
  handler(*this);
  return true;
}

void Button::handleTouch(const Event& touch) {
  // A touch listener added by screen code hears every phase as on any node.
  Node::handleTouch(touch);
  const bool inside = hitTest(touch.location);
  switch (touch.phase) {
    case TouchPhase::Began:
      tracking_ = enabled_;
      pressed_state_ = tracking_ && inside;
      break;
    case TouchPhase::Moved:
      // Sliding off drops the pressed look and sliding back restores it within the same touch.
      pressed_state_ = tracking_ && inside;
      break;
    case TouchPhase::Ended: {
      // Decided before tracking_ is cleared below; the flags are reset before the handler runs, so
      // it finds the button at rest.
      const bool fire = tracking_ && enabled_ && inside && isOnStage();
      tracking_ = false;
      pressed_state_ = false;
      if (fire && upInside_) {
        auto handler = upInside_;  // the handler may replace itself or release the button
        handler(*this);
      }
      break;
    }
    case TouchPhase::Cancelled:
      tracking_ = false;
      pressed_state_ = false;
      break;
  }
  display::markChanged();
}

}  // namespace bw
