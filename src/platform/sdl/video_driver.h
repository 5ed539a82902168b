#pragma once
// Which window system the game's window opens on, decided before SDL starts its video:
// in a Wayland session a native Wayland window (SDL 2 would otherwise take X11, through
// Xwayland, whenever DISPLAY is set too), elsewhere X11.
//
// SDL 2.26 (Debian 12's) cannot start on a Wayland compositor that offers no seat (no
// wl_seat global: a kiosk or headless compositor with no input devices): its mouse set-up
// writes through the seat's record without looking, and the process dies in SDL_Init. The
// compositor is asked first, so such a session gets X11 when it has one, and a clear
// error when not.
#include <functional>
#include <string>

namespace bw::sdl {

// What the choice is made from.
struct SessionFacts {
  std::string askedDriver;     // SDL_VIDEODRIVER as the user set it ("" when not)
  std::string sessionType;     // XDG_SESSION_TYPE
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  bool x11Display = false;     // DISPLAY is set
  bool waylandReached = false;  // a Wayland compositor answered on the session's socket
  bool waylandSeat = false;     // ... and offers a seat
};

struct VideoChoice {
  std::string hint;   // for SDL_HINT_VIDEODRIVER; "" leaves SDL's own order
  std::string note;   // a console line saying why, when it is not the plain case
  std::string error;  // set when no window can be opened: the reason
};

VideoChoice chooseVideoDriver(const SessionFacts& facts);

// The facts of this process's session; asks the compositor only in a Wayland session.
SessionFacts probeSession(const std::function<const char*(const char*)>& getenv);

// The window's class on X11 and application id on Wayland, which desktops match to the
// desktop entry (its icon, its name in the task bar): set unless the user set them.
void nameTheWindowClass(const char* appId);

}  // namespace bw::sdl
