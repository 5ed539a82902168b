/*
 * Gathers what can be known about the display before a window exists, then turns it into a
 * renderer choice. probeDisplay does the asking, of SDL, the device nodes and the X server;
 * chooseRenderer only reads the facts it is given, so its order of tests can be checked with
 * made-up ones. The first test that fits decides, and a driver asked for by the user comes before
 * anything probed.
 */
#include "platform/sdl/renderer_choice.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace bw::sdl {

namespace {

std::string lower(std::string s) {
  // Taken as unsigned char because std::tolower is undefined for negative values, which a plain
  // char above 127 may be.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool usesOpenGl(const std::string& videoDriver) { return videoDriver == "x11" || videoDriver == "wayland"; }

}  // namespace

RendererChoice chooseRenderer(const DisplayFacts& facts) {
  RendererChoice choice;
  const std::string asked = lower(facts.askedDriver);
  if (asked == "software") {
    choice.kind = RendererKind::Software;
    choice.why = "asked for by SDL_RENDER_DRIVER";
    return choice;
  }
  if (!asked.empty()) {
    // The rfind at 0 is a prefix test, so "opengles" and "opengles2" both pass; "vulkan" leaves
    // the flag false and the kind Accelerated.
    choice.openGlWindow = usesOpenGl(facts.videoDriver) && (asked == "opengl" || asked.rfind("opengles", 0) == 0);
    choice.why = "SDL_RENDER_DRIVER=" + facts.askedDriver;
    return choice;
  }
  if (!usesOpenGl(facts.videoDriver)) {
    // Other systems draw through their own GPU interfaces; SDL knows best there.
    choice.why = "the system's own renderer on " + facts.videoDriver;
    return choice;
  }
  if (!facts.gpuDevice) {
    choice.kind = RendererKind::Software;
    choice.why = "no GPU: OpenGL would be a software rasteriser";
    return choice;
  }
  // Only x11 is tested: probeDisplay leaves directRendering false on Wayland, which would
  // otherwise always end up in software.
  if (facts.videoDriver == "x11" && !facts.directRendering) {
    choice.kind = RendererKind::Software;
    choice.why = "the X server gives its clients no GPU: OpenGL would be a software rasteriser";
    return choice;
  }
  choice.openGlWindow = true;
  choice.why = "a GPU drives the display";
  return choice;
}

bool hasWindowFramebuffer(const std::string& videoDriver) { return videoDriver != "wayland"; }

bool isSoftwareRasteriser(const std::string& glRenderer) {
  const std::string name = lower(glRenderer);
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "software renderer"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

namespace {

bool gpuDeviceNode() {
  std::error_code ec;
  // With the error code, a missing /dev/dri gives an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 && access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
  }
  return access("/dev/nvidiactl", R_OK | W_OK) == 0;
}

// Whether the X server of $DISPLAY offers direct rendering to its clients. A connection of
// its own, opened and closed here: SDL's is not reachable before a window exists.
bool xDirectRendering() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  bool direct = false;
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(display, extension, &opcode, &event, &error)) direct = true;
  }
  XCloseDisplay(display);
  return direct;
}

}  // namespace

DisplayFacts probeDisplay() {
  DisplayFacts facts;
  if (const char* driver = SDL_GetCurrentVideoDriver()) facts.videoDriver = driver;
  if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER)) facts.askedDriver = asked;
  facts.gpuDevice = gpuDeviceNode();
  // Without a GPU node chooseRenderer settles on software before it reads directRendering, so the
  // X connection is spared.
  if (facts.videoDriver == "x11" && facts.gpuDevice) facts.directRendering = xDirectRendering();
  return facts;
}

}  // namespace bw::sdl
