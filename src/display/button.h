#pragma once
// A push button: images for its normal, pressed and disabled looks, an enabled state, and
// the touch-up-inside event, which fires when a touch that began on the enabled button
// ends on it. A disabled button takes no touches at all: they reach what lies below it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "display/image_holds.h"
#include "display/node.h"

namespace bw {

class Button : public Node {
 public:
  Button();  // anchored at its centre
  static std::shared_ptr<Button> create(std::string_view normalImage = {}, std::string_view pressedImage = {},
                                        std::string_view disabledImage = {});
  NodeKind kind() const override { return NodeKind::Button; }

  // Images by file name; the content size follows the normal image. Pressed and disabled
  // fall back to the normal image (the renderer darkens or greys it).
  void setImages(std::string_view normal, std::string_view pressed = {}, std::string_view disabled = {});
  const std::string& normalImage() const { return normal_.name(); }
  const std::string& pressedImage() const { return pressed_.name(); }
  const std::string& disabledImage() const { return disabled_.name(); }
  // The image for the current state, "" for none.
  const std::string& currentImage() const { return currentHold().name(); }
  const display::HeldImage& currentHold() const;

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isPressed() const { return pressed_state_; }

  // Presses the button as a finger's tap would (the keyboard's Enter): its touch-up-inside
  // handler runs when it is enabled, shown and on the stage. True when it ran.
  bool activate();

  // The touch-up-inside handler; setting one replaces the previous one, null removes it.
  void onTouchUpInside(std::function<void(Button&)> handler);
  void onTouchUpInside(std::function<void()> handler);

  bool acceptsTouches() const override { return enabled_; }
  bool swallowsTouches() const override { return true; }
  void handleTouch(const Event& touch) override;

 private:
  display::HeldImage normal_, pressed_, disabled_;
  bool enabled_ = true;
  bool pressed_state_ = false;
  bool tracking_ = false;
  std::function<void(Button&)> upInside_;
};

using ButtonPtr = std::shared_ptr<Button>;

}  // namespace bw
