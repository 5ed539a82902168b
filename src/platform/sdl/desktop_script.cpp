/*
 * Plays scripted window input by queuing the SDL events that a real mouse, finger, key, wheel or
 * window manager would cause, so that Desktop::handle treats them like live input. A resize is the
 * exception and acts on the window directly. readScript has to succeed before the first runScript,
 * which then runs once per logic frame and works through the steps until a wait or a held-back
 * resize stops it. What it queued is handled by the next pumpEvents, which also clears
 * scriptPushed_.
 */
#include "platform/sdl/desktop_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "services/text_file.h"

namespace bw::sdl {

namespace {

// The keys an input script names ("shift-tab" is Tab with Shift held).
SDL_Keycode keycodeNamed(const std::string& name) {
  static const std::map<std::string, SDL_Keycode> keys = {
      {"escape", SDLK_ESCAPE}, {"back", SDLK_AC_BACK},  {"f11", SDLK_F11},         {"left", SDLK_LEFT},
      {"right", SDLK_RIGHT},   {"up", SDLK_UP},         {"down", SDLK_DOWN},       {"space", SDLK_SPACE},
      {"enter", SDLK_RETURN},  {"d", SDLK_d},           {"p", SDLK_p},             {"tab", SDLK_TAB},
      {"shift-tab", SDLK_TAB}, {"pageup", SDLK_PAGEUP}, {"pagedown", SDLK_PAGEDOWN}, {"home", SDLK_HOME},
      {"end", SDLK_END},       {"t", SDLK_t}};
  auto it = keys.find(name);
  // An unlisted name becomes SDLK_UNKNOWN, which gameKeyFor maps to nothing, so the press has no
  // effect.
  return it == keys.end() ? SDLK_UNKNOWN : it->second;
}

}  // namespace

// Without a script setting this succeeds and leaves script_ empty, which turns runScript into a
// no-op. On false, run returns the usage exit status before any window is opened.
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

// Takes window coordinates, since handle converts them with fromWindow. The zeroed event leaves
// `which` at 0, so handle does not drop it as a mouse event made from a touch.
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
  // handle multiplies by the window size again: x = 400 in a window 800 wide is sent as 0.5 and
  // comes back as 400.
  e.tfinger.x = static_cast<float>(x) / std::max(w, 1);  // touch positions are fractions of the window
  e.tfinger.y = static_cast<float>(y) / std::max(h, 1);
  e.tfinger.pressure = 1;
  e.tfinger.windowID = SDL_GetWindowID(window_);
  SDL_PushEvent(&e);
}

// Queues press and release together. The modifier travels in the event itself, as gameKeyFor reads
// it from there to tell Shift+Tab from Tab.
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
  // handle reads preciseY, not y, so it has to be filled in here too.
  e.wheel.preciseY = static_cast<float>(notches);
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&e);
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
    // Advanced only after the resize check, so a resize held back is tried again on the next logic
    // frame.
    ++scriptAt_;
    // A resize sets the flag as well, so two in a row take effect on different logic frames. While
    // it is set, quietFrames returns 0 if steps remain.
    scriptPushed_ = scriptPushed_ || step.kind != InputStep::Kind::Wait;
    switch (step.kind) {
      case InputStep::Kind::Resize:
        // Full screen is left first so that the size applies to the window itself. The windowed
        // size is updated too, for a later return from full screen.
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
      // Reaches Desktop::quit through handle, so handleQuit runs before the loop ends.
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
          // The current frame counts as the first of the wait. With a wait of 3 read in frame 10,
          // the counter goes to 2 here, to 1 and 0 in frames 11 and 12, and the next step runs in
          // frame 13. A wait of 0 goes straight on to the next step.
          --scriptWait_;
          return;
        }
        break;
    }
  }
}

}  // namespace bw::sdl
