#pragma once
// The desktop host: an 800x480 design-size window (resizable, letter-boxed, F11 for
// fullscreen), the mouse and a touch screen as touches on the stage, Escape as the back
// key, the logic frames at a fixed rate, and the scene drawn whenever it changed. On a
// still screen the loop sleeps until the next logic frame and presents nothing.
#include <optional>
#include <string>

namespace bw {
class LateAudio;
class Stage;
}

namespace bw::sdl {

struct DesktopSettings {
  int fps = 30;                          // logic frames per second
  bool fullscreen = false;
  int windowWidth = 800, windowHeight = 480;
  std::optional<long> frames;            // quit after this many logic frames
  bool exitAfterFirstFrame = false;      // quit once the first frame is on screen
  std::optional<std::string> inputScript;  // scripted window input (see input_script.h)
  bool traceTouches = false;             // print every touch in design points
  bool traceDraws = false;               // print "frame drawn" for every frame drawn
  LateAudio* sound = nullptr;            // opened once the first frame is up; polled every pass
};

// Runs until the window is closed (or a limit above is reached); returns the exit status.
int runDesktop(Stage& stage, const DesktopSettings& settings);

}  // namespace bw::sdl
