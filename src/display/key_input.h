#pragma once
// The keys a desktop player plays with, the mouse wheel and the pointer, and the window
// leaving the player's hands (focus lost, minimised). The platform reports them here; the
// application routes them to the screen on show, as it routes the back key
// (display/back_key.h).
#include <functional>
#include <optional>
#include <string_view>

#include "display/geometry.h"

namespace bw {

enum class GameKey {
  Left,
  Right,
  Up,
  Down,
  Activate,  // Space or Enter: taps what has the keyboard focus
  Deal,      // D: taps the deck
  Pause,     // P: opens or closes the pause panel
  Next,      // Tab: the focus ring to the next button
  Previous,  // Shift+Tab: ... to the previous one
  PageUp,
  PageDown,
  Home,
  End,
  Time,  // T: says the time left (speech)
};

// "left", "right", "up", "down", "space", "enter", "d", "p", "tab", "shift-tab", "pageup",
// "pagedown", "home", "end", "t"; nothing for another name.
std::optional<GameKey> gameKeyNamed(std::string_view name);

using KeyHandler = std::function<bool(GameKey)>;
// Replaces the handler; an empty one removes it.
void setKeyHandler(KeyHandler handler);
// Offers the key to the handler; false when there is none or it did not use the key.
bool handleKey(GameKey key);

// The mouse wheel: notches, positive away from the player (up), negative towards.
using WheelHandler = std::function<bool(double notches)>;
void setWheelHandler(WheelHandler handler);
bool handleWheel(double notches);

// The mouse pointer over the window (no button held), in design points; none when it left
// the window. Screens show what is under it (the charms' names).
using PointerHandler = std::function<void(std::optional<Point> at)>;
void setPointerHandler(PointerHandler handler);
void handlePointer(std::optional<Point> at);

// The window lost the focus or was minimised: a phone's app being left.
using FocusLostHandler = std::function<void()>;
void setFocusLostHandler(FocusLostHandler handler);
void handleFocusLost();

}  // namespace bw
