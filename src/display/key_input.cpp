/*
 * Keeps one replaceable handler for each kind of desktop input: keys, wheel, pointer and lost
 * focus. The set functions store a handler, and the handle functions call whichever is stored at
 * that moment. With none stored, keys and wheel report false and the other two do nothing.
 * gameKeyNamed stands apart and turns a key's text name into a GameKey.
 */
#include "display/key_input.h"

#include <utility>

namespace bw {
namespace {
KeyHandler& keyHandler() {
  static KeyHandler handler;
  return handler;
}
FocusLostHandler& focusHandler() {
  static FocusLostHandler handler;
  return handler;
}
WheelHandler& wheelHandler() {
  static WheelHandler handler;
  return handler;
}
PointerHandler& pointerHandler() {
  static PointerHandler handler;
  return handler;
}
}  // namespace

// Matching is exact and case-sensitive: "d" gives Deal, "D" gives nothing.
std::optional<GameKey> gameKeyNamed(std::string_view name) {
  if (name == "left") return GameKey::Left;
  if (name == "right") return GameKey::Right;
  if (name == "up") return GameKey::Up;
  if (name == "down") return GameKey::Down;
  // Two names share one key, so a handler cannot tell Space from Enter.
  if (name == "space" || name == "enter") return GameKey::Activate;
  if (name == "d") return GameKey::Deal;
  if (name == "p") return GameKey::Pause;
  if (name == "tab") return GameKey::Next;
  if (name == "shift-tab") return GameKey::Previous;
  if (name == "pageup") return GameKey::PageUp;
  if (name == "pagedown") return GameKey::PageDown;
  if (name == "home") return GameKey::Home;
  if (name == "end") return GameKey::End;
  if (name == "t") return GameKey::Time;
  return std::nullopt;
}

void setKeyHandler(KeyHandler handler) { keyHandler() = std::move(handler); }

bool handleKey(GameKey key) {
  // A copy, so a handler may replace itself while it runs.
  KeyHandler handler = keyHandler();
  return handler && handler(key);
}

void setWheelHandler(WheelHandler handler) { wheelHandler() = std::move(handler); }

bool handleWheel(double notches) {
  // Copied for the same reason as in handleKey: replacing the stored function would otherwise
  // destroy the one running.
  WheelHandler handler = wheelHandler();
  return handler && handler(notches);
}

void setPointerHandler(PointerHandler handler) { pointerHandler() = std::move(handler); }

void handlePointer(std::optional<Point> at) {
  PointerHandler handler = pointerHandler();
  if (handler) handler(at);
}

void setFocusLostHandler(FocusLostHandler handler) { focusHandler() = std::move(handler); }

void handleFocusLost() {
  FocusLostHandler handler = focusHandler();
  if (handler) handler();
}

}  // namespace bw
