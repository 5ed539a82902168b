#pragma once
// The desktop window's state, shared by the files of its loop: desktop.cpp opens the
// window and draws into it, desktop_events.cpp handles SDL's events, desktop_script.cpp
// plays the input-events script, and desktop_loop.cpp paces the logic frames and sleeps
// through the quiet ones. Only desktop.cpp's runDesktop makes one.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/frame_update.h"
#include "display/key_input.h"
#include "display/event.h"
#include "display/geometry.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/input_script.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/viewport.h"

namespace bw::sdl {

class ImageDecoder;
class Resources;
class SceneRenderer;

// A number with one decimal, as the console lines print positions and times.
inline std::string fixed1(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

class Desktop final : public WindowDriver {
 public:
  Desktop(Stage& stage, const DesktopSettings& settings);
  ~Desktop() override;
  int run();

  bool runFrames(long frames) override;
  SurfacePtr picture(std::string* error) override;
  void outputSize(int& width, int& height) const override;

 private:
  bool readScript();
  bool open(std::unique_ptr<ImageDecoder> firstImages);
  bool makeRenderer(const RendererChoice& choice);
  void handle(const SDL_Event& e);
  // Handles every event waiting in the queue.
  void pumpEvents();
  // A screen asked to close the program (the player said yes to quitting): the loop ends.
  void endIfQuitAsked();
  void runScript();
  void pushMouse(Uint32 type, int x, int y);
  void pushFinger(Uint32 type, int x, int y);
  void pushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE);
  void pushWheel(int notches);
  void toggleFullscreen();
  // Full screen or windowed, as the options panel's switch or F11 asks.
  void setFullscreen(bool full);
  int fullscreenListener_ = 0;
  Viewport viewport() const;
  // Window coordinates (mouse) to design points.
  Point fromWindow(double x, double y) const;
  void touch(TouchPhase phase, Point p, int id);
  void back();
  // The window manager closes the window (or SIGTERM): the screen on show writes what it
  // must, then the loop ends.
  void quit();
  // Shows the frame: all of it (`whole`: the window was resized, exposed or just opened),
  // or, where the renderer draws in parts, only the areas the frame drew.
  void present(bool whole);
  // One logic frame: the script's steps due in it, then the engine.
  void logicFrame();
  // Draws and presents when the scene or the window changed (or nothing was presented
  // yet), or the last frame drawn is not settled; the first frame presented also starts
  // the sound and sets the icon.
  void drawIfDue();
  // The last frame drew an image stretched from another size, and is to be drawn again.
  bool settling() const;
  static constexpr int kMaxSettleDraws = 2;
  // Logic frames to come that the loop may sleep through (see FrameUpdate's quiet frames).
  std::int64_t quietFrames(bool presented) const;

  // The logic frames this window has run: the engine's frame count since it was made.
  long logicFrames() const { return static_cast<long>(engineUpdate().frames() - framesAtStart_); }

  Stage& stage_;
  std::uint64_t framesAtStart_ = engineUpdate().frames();
  DesktopSettings settings_;
  FramePacer pacer_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<SceneRenderer> scene_;
  int windowedW_ = 800, windowedH_ = 480;  // the size to go back to from full screen
  bool running_ = true;
  bool dirty_ = true;
  bool mouseDown_ = false;
  std::map<SDL_FingerID, int> fingers_;
  int nextFinger_ = 1;
  std::optional<InputScript> script_;
  std::size_t scriptAt_ = 0;
  long scriptWait_ = 0;
  // The script pushed events that the loop has not handled yet. Several logic frames may
  // be due in one pass of the loop, so this outlives one runScript call.
  bool scriptPushed_ = false;
  std::uint64_t drawnRevision_ = 0;
  bool presented_ = false;
  int settleDraws_ = 0;  // frames drawn in a row only to settle (see drawIfDue)
  Uint64 started_ = 0;  // when run() began, for the first frame's time
  // fontconfig reads its configuration while the window opens, off the first frame's path.
  std::thread fontsLoading_;
};

}  // namespace bw::sdl
