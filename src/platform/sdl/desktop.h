#pragma once
// The desktop host: an 800x480 design-size window (resizable, letter-boxed, F11 for
// fullscreen), the mouse and a touch screen as touches on the stage, Escape as the back
// key, the logic frames at a fixed rate, and the scene drawn whenever it changed. On a
// still screen the loop sleeps until the next logic frame and presents nothing.
#include <functional>
#include <optional>
#include <string>

#include "platform/sdl/screenshot.h"

namespace bw {
class LateAudio;
class Stage;
}

namespace bw::sdl {

// A window run driven from outside (an automation script in the window): logic frames as
// the loop runs them, without waiting for real time, and the window's pixels.
class WindowDriver {
 public:
  virtual ~WindowDriver() = default;
  // Runs logic frames one after another, each as the loop runs one: the events waiting,
  // the frame, then the drawing and presenting when the loop would draw. False once the
  // window has been closed (its frames stop there).
  virtual bool runFrames(long frames) = 0;
  // The window's pixels as last presented, RGBA32 at the size of its drawing area.
  virtual SurfacePtr picture(std::string* error) = 0;
  // The size of the drawing area in pixels.
  virtual void outputSize(int& width, int& height) const = 0;
};

struct DesktopSettings {
  int fps = 30;                          // logic frames per second
  bool fullscreen = false;
  int windowWidth = 800, windowHeight = 480;
  std::optional<long> frames;            // quit after this many logic frames
  bool exitAfterFirstFrame = false;      // quit once the first frame is on screen
  std::optional<std::string> inputScript;  // scripted window input (see input_script.h)
  bool traceTouches = false;             // print every touch in design points
  LateAudio* sound = nullptr;            // opened once the first frame is up; polled every pass
  // When set, the window opens, shows its first frame and is then driven by this until it
  // returns (its result is the exit status); no logic frame runs before it.
  std::function<int(WindowDriver&)> driver;
};

// Runs until the window is closed (or a limit above is reached); returns the exit status.
int runDesktop(Stage& stage, const DesktopSettings& settings);

}  // namespace bw::sdl
