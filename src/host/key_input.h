#pragma once
// The keys a desktop player plays with, and the window leaving the player's hands (focus
// lost, minimised). The platform reports them here; the application routes them to the
// screen on show, as it routes the back key (host/back_key.h).
#include <functional>
#include <optional>
#include <string_view>

namespace bw {

enum class GameKey {
  Left,
  Right,
  Up,
  Down,
  Activate,  // Space or Enter: taps what has the keyboard focus
  Deal,      // D: taps the deck
  Pause,     // P: opens or closes the pause panel
};

// "left", "right", "up", "down", "space", "enter", "d", "p"; nothing for another name.
std::optional<GameKey> gameKeyNamed(std::string_view name);

using KeyHandler = std::function<bool(GameKey)>;
// Replaces the handler; an empty one removes it.
void setKeyHandler(KeyHandler handler);
// Offers the key to the handler; false when there is none or it did not use the key.
bool handleKey(GameKey key);

// The window lost the focus or was minimised: a phone's app being left.
using FocusLostHandler = std::function<void()>;
void setFocusLostHandler(FocusLostHandler handler);
void handleFocusLost();

}  // namespace bw
