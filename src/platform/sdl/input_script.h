#pragma once
// Scripted window input for automation and tests: real SDL events pushed into the event
// queue at logic frames, so they travel the same road as a player's mouse and keys.
//
//   # a comment
//   resize W H     the window becomes W x H pixels
//   down X Y       left button pressed at window position (X, Y)
//   move X Y       the mouse moves there (with the button held, if pressed)
//   up X Y         left button released
//   click X Y      down and up
//   tap X Y        a finger on a touch screen touches and lifts at (X, Y)
//   key NAME       a key press and release: escape, back, f11, left, right, up, down,
//                  space, enter, d, p, tab, shift-tab, pageup, pagedown, home, end
//   wheel N        the mouse wheel turns N notches (up positive, -100 to 100)
//   focus-lost     the window loses the keyboard focus (another window was chosen)
//   minimize       the window is minimised
//   wait N         N logic frames pass before the next line
//   close          the window is closed
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace bw::sdl {

// The largest window side a script may ask for (as --window allows).
inline constexpr int kMaxWindowSide = 16384;
// A longer input script is not one (a device, a wrong file).
inline constexpr std::size_t kMaxInputScriptBytes = 1u << 20;

struct InputStep {
  enum class Kind { Resize, Down, Move, Up, Click, Tap, Key, Wheel, Wait, Close, FocusLost, Minimize } kind;
  int a = 0, b = 0;  // size, position or frames
  std::string key;
};

struct InputScript {
  std::vector<InputStep> steps;
};

// Parses a script; nullopt with "line N: why" in `error` on a bad line.
std::optional<InputScript> parseInputScript(const std::string& text, std::string* error = nullptr);

}  // namespace bw::sdl
