#pragma once
// Which SDL renderer the window gets, decided before the window is made so that it is
// made once, with the flags that renderer needs. Where OpenGL would only be Mesa's
// software rasteriser (no GPU, or a display server that cannot hand one to its clients,
// as a virtual X server), SDL's own software renderer draws the same picture for a
// fraction of the memory, threads and start-up time; where a GPU drives the display, the
// accelerated renderer is used.
#include <string>

namespace bw::sdl {

enum class RendererKind { Accelerated, Software };

// What the choice is made from.
struct DisplayFacts {
  std::string videoDriver;   // SDL's video driver: "x11", "wayland", "windows", ...
  std::string askedDriver;   // SDL_RENDER_DRIVER as the user set it ("" when not)
  bool gpuDevice = false;    // a GPU device node can be opened (DRM render node, NVIDIA)
  bool directRendering = false;  // X11: the server hands its GPU to clients (DRI3, DRI2, NV-GLX)
};

struct RendererChoice {
  RendererKind kind = RendererKind::Accelerated;
  bool openGlWindow = false;  // make the window for OpenGL at once (SDL would rebuild it)
  std::string why;            // for the console line
};

RendererChoice chooseRenderer(const DisplayFacts& facts);

// The facts of this process's display; SDL's video must be initialised.
DisplayFacts probeDisplay();

// True when SDL draws a software-rendered window straight into the window system's own
// buffer (X11); SDL 2's Wayland windows have none and are shown through a GL texture, so
// that path must stay open for them.
bool hasWindowFramebuffer(const std::string& videoDriver);

// True when the name an OpenGL driver gives itself (GL_RENDERER) is a software rasteriser.
bool isSoftwareRasteriser(const std::string& glRenderer);

}  // namespace bw::sdl
