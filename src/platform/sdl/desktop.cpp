#include "platform/sdl/desktop.h"

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "core/console.h"
#include "core/frame_update.h"
#include "services/assets.h"
#include "display/back_key.h"
#include "display/image_info.h"
#include "display/key_input.h"
#include "services/preferences.h"
#include "services/quit.h"
#include "display/scene_revision.h"
#include "display/stage.h"
#include "services/text_file.h"
#include "platform/options.h"
#include "platform/sdl/font_lookup.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/image_decoder.h"
#include "platform/sdl/input_script.h"
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/late_audio.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/resources.h"
#include "platform/sdl/video_driver.h"
#include "platform/sdl/viewport.h"

namespace bw::sdl {

namespace {

// Set while the window is up. When the display goes away the X library ends the process
// itself (exit status 1) from inside an SDL call; this says why on the way out. Every
// value was saved when it changed, so nothing is lost.
bool windowUp = false;
void sayTheDisplayWentAway() {
  if (windowUp) std::fputs("brindlewick: the display went away; the game ends here (its saved data is kept)\n", stderr);
}

// The keys an input script names ("shift-tab" is Tab with Shift held).
SDL_Keycode keycodeNamed(const std::string& name) {
  static const std::map<std::string, SDL_Keycode> keys = {
      {"escape", SDLK_ESCAPE}, {"back", SDLK_AC_BACK},  {"f11", SDLK_F11},         {"left", SDLK_LEFT},
      {"right", SDLK_RIGHT},   {"up", SDLK_UP},         {"down", SDLK_DOWN},       {"space", SDLK_SPACE},
      {"enter", SDLK_RETURN},  {"d", SDLK_d},           {"p", SDLK_p},             {"tab", SDLK_TAB},
      {"shift-tab", SDLK_TAB}, {"pageup", SDLK_PAGEUP}, {"pagedown", SDLK_PAGEDOWN}, {"home", SDLK_HOME},
      {"end", SDLK_END},       {"t", SDLK_t}};
  auto it = keys.find(name);
  return it == keys.end() ? SDLK_UNKNOWN : it->second;
}

// The keys of keyboard play.
std::optional<GameKey> gameKeyFor(SDL_Keycode key, Uint16 mod) {
  switch (key) {
    case SDLK_TAB: return (mod & KMOD_SHIFT) ? GameKey::Previous : GameKey::Next;
    case SDLK_PAGEUP: return GameKey::PageUp;
    case SDLK_PAGEDOWN: return GameKey::PageDown;
    case SDLK_HOME: return GameKey::Home;
    case SDLK_END: return GameKey::End;
    case SDLK_LEFT: return GameKey::Left;
    case SDLK_RIGHT: return GameKey::Right;
    case SDLK_UP: return GameKey::Up;
    case SDLK_DOWN: return GameKey::Down;
    case SDLK_SPACE:
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return GameKey::Activate;
    case SDLK_d: return GameKey::Deal;
    case SDLK_p: return GameKey::Pause;
    case SDLK_t: return GameKey::Time;
    default: return std::nullopt;
  }
}

std::string fixed1(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// SDL asks the session bus about input methods and the screen saver. With no bus running,
// libdbus would start a bus daemon of its own for the game (autolaunch), and that daemon
// outlives it; an address that names no bus makes the question fail at once instead.
void keepOffAnAbsentSessionBus() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec)) return;  // the user's bus
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

// SDL opens an X input method when video starts, and Xlib's own method first reads the
// locale's whole table of compose sequences (15-35 ms here) for typing accented text. The
// game takes no typed text (should it ever, this goes), so while video starts that table
// is an empty file; the variable is put back afterwards. One the user set is read as usual.
class NoComposeTable {
 public:
  NoComposeTable() : set_(!std::getenv("XCOMPOSEFILE")) {
    if (set_) setenv("XCOMPOSEFILE", "/dev/null", 1);
  }
  ~NoComposeTable() {
    if (set_) unsetenv("XCOMPOSEFILE");
  }
  NoComposeTable(const NoComposeTable&) = delete;
  NoComposeTable& operator=(const NoComposeTable&) = delete;

 private:
  bool set_;
};

void setWindowIcon(SDL_Window* window) {
  if (const auto icon = assets::find("icon/brindlewick.png")) {
    if (SDL_Surface* image = ImageDecoder::decodeFile(*icon)) {
      SDL_SetWindowIcon(window, image);
      SDL_FreeSurface(image);
    }
  }
}

// The name the current OpenGL context's driver gives itself ("" when there is none).
std::string glRendererName() {
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

class Desktop final : public WindowDriver {
 public:
  Desktop(Stage& stage, const DesktopSettings& settings) : stage_(stage), settings_(settings), pacer_(settings.fps) {}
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

  Stage& stage_;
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
  long logicFrames_ = 0;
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

Desktop::~Desktop() {
  if (fullscreenListener_) prefs::unlisten(fullscreenListener_);
  if (fontsLoading_.joinable()) fontsLoading_.join();
  // The audio device may still be opening on its thread: SDL must not shut down under it.
  if (settings_.sound) settings_.sound->finishOpening();
  scene_.reset();
  resources_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  setClipboard(nullptr);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Desktop::readScript() {
  if (settings_.inputScript) {
    std::string why;
    const auto text = readTextFile(*settings_.inputScript, kMaxInputScriptBytes, &why);
    if (!text) {
      std::fprintf(stderr, "brindlewick: cannot read the input script %s: %s\n", settings_.inputScript->c_str(),
                   why.c_str());
      return false;
    }
    script_ = parseInputScript(*text, &why);
    if (!script_) {
      std::fprintf(stderr, "brindlewick: %s: %s\n", settings_.inputScript->c_str(), why.c_str());
      return false;
    }
  }
  return true;
}

bool Desktop::open(std::unique_ptr<ImageDecoder> firstImages) {
#ifdef __GLIBC__
  // Pixel buffers (textures, decoded files) get pages of their own, given back when they
  // are freed. Left to itself glibc raises this bound after the first such buffer is freed
  // and keeps later ones inside its heap, so the memory of textures let go stays taken.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // the mouse is not also a touch screen
  keepOffAnAbsentSessionBus();
  nameTheWindowClass(BW_APP_ID);
  // Wayland in a Wayland session, X11 otherwise (video_driver.h).
  const VideoChoice video = chooseVideoDriver(probeSession([](const char* name) { return std::getenv(name); }));
  if (!video.error.empty()) {
    std::fprintf(stderr, "brindlewick: cannot open a window: %s\n", video.error.c_str());
    return false;
  }
  if (!video.note.empty()) console::log(video.note);
  if (!video.hint.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, video.hint.c_str());
  if (NoComposeTable noCompose; SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "brindlewick: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  // Without a display SDL falls back to a driver that shows nothing: the game would run on
  // unseen for good. Unless that driver was asked for, say so instead.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
    std::fprintf(stderr, "brindlewick: cannot open a window: no display found (SDL could only use its \"%s\" driver); "
                 "--headless runs the game without one\n", driver.c_str());
    return false;
  }
  console::log("video: " + driver);
  static SdlClipboard systemClipboard;
  setClipboard(&systemClipboard);
  // The renderer is chosen first, so that the window is made once with what it needs.
  const RendererChoice choice = chooseRenderer(probeDisplay());
  // SDL would otherwise present a software-drawn window through OpenGL.
  if (choice.kind == RendererKind::Software && hasWindowFramebuffer(driver)) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (choice.openGlWindow) flags |= SDL_WINDOW_OPENGL;
  if (settings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Brindlewick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings_.windowWidth,
                             settings_.windowHeight, flags);
  if (!window_) {
    std::fprintf(stderr, "brindlewick: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 200, 120);
  windowedW_ = settings_.windowWidth;
  windowedH_ = settings_.windowHeight;
  if (!makeRenderer(choice)) {
    std::fprintf(stderr, "brindlewick: cannot draw into the window: %s\n", SDL_GetError());
    return false;
  }
  if (fontsLoading_.joinable()) fontsLoading_.join();
  resources_ = std::make_unique<Resources>(renderer_, std::move(firstImages));
  scene_ = std::make_unique<SceneRenderer>(renderer_, *resources_);
  return true;
}

bool Desktop::makeRenderer(const RendererChoice& choice) {
  if (choice.kind == RendererKind::Accelerated) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                    SDL_RENDERER_TARGETTEXTURE);
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && std::string(info.name).rfind("opengl", 0) == 0) {
      // A GPU was expected; should OpenGL still turn out to be a software rasteriser, the
      // plain software renderer draws the same picture for less.
      const std::string gl = glRendererName();
      if (isSoftwareRasteriser(gl)) {
        console::log("renderer: OpenGL is " + gl + " here; drawing by software instead");
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        if (hasWindowFramebuffer(SDL_GetCurrentVideoDriver())) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      }
    }
    if (renderer_) {
      console::log("renderer: " + std::string(info.name) + " (" + choice.why + ")");
      return true;
    }
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (renderer_) {
    console::log("renderer: software (" +
                 (choice.kind == RendererKind::Software ? choice.why : std::string("the accelerated one failed")) + ")");
  }
  return renderer_ != nullptr;
}

Viewport Desktop::viewport() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return Viewport::fit(w, h);
}

Point Desktop::fromWindow(double x, double y) const {
  int ww = 1, wh = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  // On high-density screens the output has more pixels than the window has coordinates.
  return viewport().toDesign(x * pw / std::max(ww, 1), y * ph / std::max(wh, 1));
}

void Desktop::touch(TouchPhase phase, Point p, int id) {
  if (settings_.traceTouches) {
    console::log("touch " + std::string(phaseName(phase)) + " " + fixed1(p.x) + " " + fixed1(p.y));
  }
  switch (phase) {
    case TouchPhase::Began: stage_.touchBegan(p, id); break;
    case TouchPhase::Moved: stage_.touchMoved(p, id); break;
    case TouchPhase::Ended: stage_.touchEnded(p, id); break;
    case TouchPhase::Cancelled: stage_.touchCancelled(id); break;
  }
}

void Desktop::present(bool whole) {
  if (whole || !scene_->drawsInParts()) {
    SDL_RenderPresent(renderer_);
    return;
  }
  // The software renderer draws into the window's own surface, so the areas the frame drew
  // are all the window needs to be sent.
  const std::vector<SDL_Rect>& areas = scene_->drawnAreas();
  SDL_RenderFlush(renderer_);
  if (!areas.empty() && SDL_UpdateWindowSurfaceRects(window_, areas.data(), static_cast<int>(areas.size())) != 0) {
    SDL_RenderPresent(renderer_);
  }
}

void Desktop::logicFrame() {
  runScript();
  engineUpdate().step(pacer_.step());
  ++logicFrames_;
  if (settings_.frames && logicFrames_ >= *settings_.frames) running_ = false;
  endIfQuitAsked();
}

void Desktop::endIfQuitAsked() {
  if (!quitRequested() || !running_) return;
  console::log("the player quit at logic frame " + std::to_string(logicFrames_));
  running_ = false;
}

std::int64_t Desktop::quietFrames(bool presented) const {
  // A window to draw, the sound still opening: no sleeping.
  if (dirty_ || !presented || settling() || (settings_.sound && settings_.sound->opening())) return 0;
  std::int64_t quiet = engineUpdate().quietFrames();
  if (script_ && scriptAt_ < script_->steps.size()) {
    // The script acts when its wait has run out; what it pushed is still to be handled.
    quiet = scriptPushed_ ? 0 : std::min<std::int64_t>(quiet, scriptWait_);
  }
  // The sound device rests once the effects played have been mixed: wake for that.
  if (settings_.sound) {
    if (const auto rest = settings_.sound->secondsToRest()) {
      quiet = std::min<std::int64_t>(quiet, static_cast<std::int64_t>(*rest / pacer_.step()));
    }
  }
  // "--frames N" ends with its last frame, on time.
  if (settings_.frames) quiet = std::min<std::int64_t>(quiet, std::max(0L, *settings_.frames - logicFrames_ - 1));
  return quiet;
}

void Desktop::back() {
  // A screen may take the back key; otherwise it closes the game, as on a phone.
  if (handleBackKey()) return;
  console::log("back key at logic frame " + std::to_string(logicFrames_) + ": nothing took it, closing");
  running_ = false;
}

void Desktop::quit() {
  if (!running_) return;
  handleQuit();
  running_ = false;
}

void Desktop::toggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The option follows F11, so the options panel shows what the window does.
  prefs::set(prefs::Switch::Fullscreen, !full);
  setFullscreen(!full);
}

void Desktop::setFullscreen(bool wanted) {
  if (!window_) return;
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (full == wanted) return;
  SDL_SetWindowFullscreen(window_, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // Not every window manager (or none at all) gives the window its size back.
  if (!wanted) SDL_SetWindowSize(window_, windowedW_, windowedH_);
  dirty_ = true;
}

void Desktop::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:  // the window manager's close, or SIGTERM (SDL turns it into this)
      quit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit();
      // The pointer left the window: nothing is under it any more.
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) handlePointer(std::nullopt);
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        console::log("window " + std::to_string(e.window.data1) + "x" + std::to_string(e.window.data2));
        if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)) {
          windowedW_ = e.window.data1;
          windowedH_ = e.window.data2;
        }
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
        // The button may be released elsewhere; the touch cannot finish.
        mouseDown_ = false;
        touch(TouchPhase::Cancelled, {}, 0);
      }
      // Left for another window, or minimised: as a phone's app is left.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        handleFocusLost();
      }
      dirty_ = true;  // resized, exposed, shown: draw again
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      if (scene_) scene_->invalidate();
      dirty_ = true;
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_F11 ||
          (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
        toggleFullscreen();
      } else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
        back();
      } else if (auto key = gameKeyFor(e.key.keysym.sym, e.key.keysym.mod)) {
        handleKey(*key);
      }
      break;
    case SDL_MOUSEWHEEL: {
      const double notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
      if (notches != 0) handleWheel(notches);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
      mouseDown_ = true;
      touch(TouchPhase::Began, fromWindow(e.button.x, e.button.y), 0);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      if (!mouseDown_) {
        // The pointer alone: what is under it may say what it is (the charms).
        handlePointer(fromWindow(e.motion.x, e.motion.y));
        break;
      }
      touch(TouchPhase::Moved, fromWindow(e.motion.x, e.motion.y), 0);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      touch(TouchPhase::Ended, fromWindow(e.button.x, e.button.y), 0);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int ww = 1, wh = 1;
      SDL_GetWindowSize(window_, &ww, &wh);
      const Point p = fromWindow(e.tfinger.x * ww, e.tfinger.y * wh);
      if (e.type == SDL_FINGERDOWN) {
        const int id = nextFinger_++;
        fingers_[e.tfinger.fingerId] = id;
        touch(TouchPhase::Began, p, id);
      } else if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
        touch(e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, p, it->second);
        if (e.type == SDL_FINGERUP) fingers_.erase(it);
      }
      break;
    }
    default:
      break;
  }
}

void Desktop::pushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.windowID = SDL_GetWindowID(window_);
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = mouseDown_ ? SDL_BUTTON_LMASK : 0;
  } else {
    e.button.windowID = SDL_GetWindowID(window_);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

void Desktop::pushFinger(Uint32 type, int x, int y) {
  int w = 1, h = 1;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 1;
  e.tfinger.x = static_cast<float>(x) / std::max(w, 1);  // touch positions are fractions of the window
  e.tfinger.y = static_cast<float>(y) / std::max(h, 1);
  e.tfinger.pressure = 1;
  e.tfinger.windowID = SDL_GetWindowID(window_);
  SDL_PushEvent(&e);
}

void Desktop::pushKey(SDL_Keycode key, Uint16 mod) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(window_);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
}

void Desktop::pushWheel(int notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = SDL_GetWindowID(window_);
  e.wheel.y = notches;
  e.wheel.preciseY = static_cast<float>(notches);
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&e);
}

void Desktop::pumpEvents() {
  SDL_Event e;
  while (running_ && SDL_PollEvent(&e)) handle(e);
  scriptPushed_ = false;  // whatever the script pushed has been handled now
  endIfQuitAsked();
}

// Runs the script's steps that are due at this logic frame.
void Desktop::runScript() {
  if (!script_) return;
  if (scriptWait_ > 0) {
    --scriptWait_;
    return;
  }
  // Events are queued; a resize takes effect at once.
  while (scriptAt_ < script_->steps.size()) {
    const InputStep& step = script_->steps[scriptAt_];
    // Events queued before a resize must be handled at the size they were meant for.
    if (step.kind == InputStep::Kind::Resize && scriptPushed_) return;
    ++scriptAt_;
    scriptPushed_ = scriptPushed_ || step.kind != InputStep::Kind::Wait;
    switch (step.kind) {
      case InputStep::Kind::Resize:
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, step.a, step.b);
        windowedW_ = step.a;
        windowedH_ = step.b;
        dirty_ = true;
        break;
      case InputStep::Kind::Down: pushMouse(SDL_MOUSEBUTTONDOWN, step.a, step.b); break;
      case InputStep::Kind::Move: pushMouse(SDL_MOUSEMOTION, step.a, step.b); break;
      case InputStep::Kind::Up: pushMouse(SDL_MOUSEBUTTONUP, step.a, step.b); break;
      case InputStep::Kind::Click:
        pushMouse(SDL_MOUSEBUTTONDOWN, step.a, step.b);
        pushMouse(SDL_MOUSEBUTTONUP, step.a, step.b);
        break;
      case InputStep::Kind::Tap:
        pushFinger(SDL_FINGERDOWN, step.a, step.b);
        pushFinger(SDL_FINGERUP, step.a, step.b);
        break;
      case InputStep::Kind::Key:
        pushKey(keycodeNamed(step.key), step.key == "shift-tab" ? KMOD_LSHIFT : KMOD_NONE);
        break;
      case InputStep::Kind::Wheel: pushWheel(step.a); break;
      case InputStep::Kind::FocusLost:
      case InputStep::Kind::Minimize: {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event =
            step.kind == InputStep::Kind::FocusLost ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_MINIMIZED;
        e.window.windowID = SDL_GetWindowID(window_);
        SDL_PushEvent(&e);
        break;
      }
      case InputStep::Kind::Close: {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        e.window.windowID = SDL_GetWindowID(window_);
        SDL_PushEvent(&e);
        break;
      }
      case InputStep::Kind::Wait:
        scriptWait_ = step.a;
        if (scriptWait_ > 0) {
          --scriptWait_;
          return;
        }
        break;
    }
  }
}

bool Desktop::settling() const { return !scene_->settled() && settleDraws_ < kMaxSettleDraws; }

void Desktop::drawIfDue() {
  const bool changed = dirty_ || display::revision() != drawnRevision_ || !presented_;
  // A frame that left an image stretched from a texture of another size (the last frame
  // of a pop-in) is drawn once more, and the image gets a texture of the size it rests
  // at; a scene that cannot settle is not drawn again and again.
  if (!changed && !settling()) return;
  settleDraws_ = changed ? 0 : settleDraws_ + 1;
  drawnRevision_ = display::revision();
  const bool windowChanged = dirty_;
  dirty_ = false;
  scene_->renderFrame(stage_, viewport());
  present(windowChanged || !presented_);
  if (settings_.traceDraws) console::log("frame drawn at logic frame " + std::to_string(logicFrames_));
  if (presented_) return;
  presented_ = true;
  const double ms = static_cast<double>(SDL_GetPerformanceCounter() - started_) * 1000.0 /
                    static_cast<double>(SDL_GetPerformanceFrequency());
  console::log("first frame presented after " + fixed1(ms) + " ms");
  if (settings_.exitAfterFirstFrame) running_ = false;
  // Sound comes second: the device is opened off this thread from now on. The icon is
  // not needed for the first frame either.
  if (settings_.sound && running_) settings_.sound->startOpening();
  if (running_) setWindowIcon(window_);
}

bool Desktop::runFrames(long frames) {
  for (long i = 0; i < frames && running_; ++i) {
    pumpEvents();
    if (!running_) break;
    logicFrame();
    drawIfDue();
  }
  return running_;
}

void Desktop::outputSize(int& width, int& height) const {
  width = height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
}

SurfacePtr Desktop::picture(std::string* error) {
  int w = 0, h = 0;
  outputSize(w, h);
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) {
    if (error) *error = std::string("cannot make the picture's surface: ") + SDL_GetError();
    return nullptr;
  }
  // The software renderer's target is the window's surface, which holds what was
  // presented; any other target is drawn again first (it draws every frame whole).
  if (!scene_->drawsInParts()) {
    scene_->renderFrame(stage_, viewport());
  }
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0) {
    if (error) *error = std::string("cannot read the window's pixels: ") + SDL_GetError();
    return nullptr;
  }
  return surface;
}

int Desktop::run() {
  started_ = SDL_GetPerformanceCounter();  // the window's opening counts too
  const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  // An input-events file that cannot be read or parsed is bad input, as on the command line.
  if (!readScript()) return kUsageExitCode;
  // The first logic frame runs at once, so the first screen is built before the window
  // opens and the first frame drawn shows it ("--frames 0" runs none). A driven window
  // runs only the frames its driver asks for.
  const bool firstStep = !settings_.driver && (!settings_.frames || *settings_.frames > 0);
  if (firstStep) {
    engineUpdate().step(pacer_.step());
    ++logicFrames_;
  }
  // The first screen's images are decoded on other threads while the window and its
  // renderer open, and scaled there to the size a window of the size asked for draws them;
  // their pixels are kept for the next start, which reads them instead.
  auto firstImages = std::make_unique<ImageDecoder>();
  const double drawnScale = settings_.fullscreen ? 1.0
                                                 : Viewport::fit(settings_.windowWidth, settings_.windowHeight).scale /
                                                       display::kPixelsPerPoint;
  firstImages->start(SceneRenderer::imagesShown(stage_), drawnScale, ImageDecoder::keptFolder());
  fontsLoading_ = std::thread(fonts::load);
  if (!open(std::move(firstImages))) return 1;
  fullscreenListener_ = prefs::listen([this](prefs::Switch which) {
    if (which == prefs::Switch::Fullscreen) setFullscreen(prefs::on(which));
  });
  static const bool noted = std::atexit(sayTheDisplayWentAway) == 0;
  (void)noted;
  windowUp = true;
  if (firstStep) {
    // The script's steps of that first frame: what they push lands before the second.
    runScript();
    if (settings_.frames && logicFrames_ >= *settings_.frames) running_ = false;
  }
  if (settings_.driver) {
    drawIfDue();
    const int status = settings_.driver(*this);
    windowUp = false;
    console::log("window closed after " + std::to_string(logicFrames_) + " logic frames");
    return status;
  }
  Uint64 last = SDL_GetPerformanceCounter();
  while (running_) {
    SDL_Event e;
    int steps = 0;
    if (const std::int64_t quiet = quietFrames(presented_); quiet > 0) {
      // Nothing is due for a while: sleep until input comes or the first frame that may do
      // something is due (waking at least once a minute). The quiet frames that came due
      // meanwhile run first, before the event that woke the loop, so everything counts
      // them as if the loop had been awake.
      const double untilBusy = pacer_.untilNextStep() + static_cast<double>(quiet) * pacer_.step();
      const bool woken = SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(std::min(untilBusy, 60.0) * 1000.0)));
      const Uint64 now = SDL_GetPerformanceCounter();
      steps = pacer_.wake((now - last) * tick);
      last = now;
      const int early = static_cast<int>(std::min<std::int64_t>(steps, quiet));
      for (int i = 0; i < early && running_; ++i) logicFrame();
      steps -= early;
      if (woken && running_) handle(e);
    } else {
      // Sleep until an event arrives or the next logic frame is due.
      const int waitMs = dirty_ ? 0 : static_cast<int>(std::ceil(pacer_.untilNextStep() * 1000.0));
      if (waitMs > 0 && SDL_WaitEventTimeout(&e, waitMs)) handle(e);
    }
    pumpEvents();
    if (!running_) break;
    if (settings_.sound && presented_) {
      settings_.sound->poll();
      settings_.sound->rest();
    }

    const Uint64 now = SDL_GetPerformanceCounter();
    steps += pacer_.advance((now - last) * tick);
    last = now;
    for (int i = 0; i < steps && running_; ++i) {
      // Input that came in during a catch-up (or that the script pushed for the previous
      // frame) lands on the next logic frame, not after every owed frame has run.
      if (i > 0) pumpEvents();
      if (!running_) break;
      logicFrame();
    }

    drawIfDue();
    // "--frames 0": the window shows its first frame and closes.
    if (settings_.frames && logicFrames_ >= *settings_.frames) running_ = false;
  }
  windowUp = false;
  console::log("window closed after " + std::to_string(logicFrames_) + " logic frames");
  return 0;
}

}  // namespace

int runDesktop(Stage& stage, const DesktopSettings& settings) {
  Desktop desktop(stage, settings);
  return desktop.run();
}

}  // namespace bw::sdl
