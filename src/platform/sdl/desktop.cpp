#include "platform/sdl/desktop.h"

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/console.h"
#include "display/scene_revision.h"
#include "services/assets.h"
#include "display/stage.h"
#include "services/preferences.h"
#include "platform/sdl/desktop_window.h"
#include "platform/sdl/image_decoder.h"
#include "platform/sdl/late_audio.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/resources.h"
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/video_driver.h"

namespace bw::sdl {

namespace {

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

}  // namespace

Desktop::Desktop(Stage& stage, const DesktopSettings& settings)
    : stage_(stage), settings_(settings), pacer_(settings.fps) {}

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
  if (settings_.traceDraws) console::log("frame drawn at logic frame " + std::to_string(logicFrames()));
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

int runDesktop(Stage& stage, const DesktopSettings& settings) {
  Desktop desktop(stage, settings);
  return desktop.run();
}

}  // namespace bw::sdl
