/*
 * Settles which SDL video driver to start with, in two steps: the probe gathers facts from the
 * environment and, where Wayland is in question, from the compositor itself; the choice is then
 * worked out from those facts alone, without touching the system. A choice returned as it was made
 * leaves the driver to SDL.
 */
#include "platform/sdl/video_driver.h"

#include <wayland-client.h>

#include <cstdlib>
#include <cstring>

namespace bw::sdl {

namespace {

bool waylandSession(const SessionFacts& f) { return !f.waylandDisplay.empty() || f.sessionType == "wayland"; }

const std::string kNoSeat =
    "the Wayland compositor offers no seat (no input devices), and SDL 2.26 cannot start there";

}  // namespace

VideoChoice chooseVideoDriver(const SessionFacts& f) {
  VideoChoice choice;
  // A prefix match: "wayland,x11" counts as asking for Wayland, "x11,wayland" as asking for
  // another driver.
  const bool asksWayland = f.askedDriver.rfind("wayland", 0) == 0;
  if (!f.askedDriver.empty() && !asksWayland) return choice;  // the user's choice, SDL's affair
  if (!asksWayland && !waylandSession(f)) return choice;      // X11 (or whatever SDL finds)
  if (!f.waylandReached) {
    if (asksWayland) choice.error = "SDL_VIDEODRIVER asks for Wayland, but no Wayland compositor answers";
    // A Wayland session without a reachable compositor: SDL's own order finds what there is.
    return choice;
  }
  if (!f.waylandSeat) {
    if (f.x11Display && !asksWayland) {
      choice.hint = "x11";
      choice.note = "video: " + kNoSeat + "; using X11";
    } else {
      // With an X11 display this is reached only when Wayland was asked for, and that request is
      // not overridden.
      choice.error = kNoSeat + (f.x11Display ? "" : ", and there is no X11 display");
    }
    return choice;
  }
  // SDL tries such a list in order, so X11 remains if Wayland fails to start.
  if (!asksWayland) choice.hint = "wayland,x11";
  return choice;
}

namespace {

struct Globals {
  bool seat = false;
};

void global(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  if (std::strcmp(interface, wl_seat_interface.name) == 0) static_cast<Globals*>(data)->seat = true;
}
void globalRemoved(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kListener = {global, globalRemoved};

}  // namespace

SessionFacts probeSession(const std::function<const char*(const char*)>& getenv) {
  SessionFacts f;
  auto text = [&](const char* name) {
    const char* v = getenv(name);
    return std::string(v ? v : "");
  };
  f.askedDriver = text("SDL_VIDEODRIVER");
  f.sessionType = text("XDG_SESSION_TYPE");
  f.waylandDisplay = text("WAYLAND_DISPLAY");
  f.x11Display = !text("DISPLAY").empty();
  const bool asksOther = !f.askedDriver.empty() && f.askedDriver.rfind("wayland", 0) != 0;
  // In these same cases chooseVideoDriver returns before it reads the Wayland facts, so no
  // connection is made.
  if (asksOther || (f.askedDriver.empty() && f.waylandDisplay.empty() && f.sessionType != "wayland")) return f;
  // The compositor's globals, read in one round trip on a connection of its own.
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return f;
  f.waylandReached = true;
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kListener, &globals);
  // The listener runs only while this dispatches events; on failure the seat stays false.
  wl_display_roundtrip(display);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  f.waylandSeat = globals.seat;
  return f;
}

void nameTheWindowClass(const char* appId) {
  // The final 0 keeps a value the user has already set.
  setenv("SDL_VIDEO_X11_WMCLASS", appId, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId, 0);
}

}  // namespace bw::sdl
