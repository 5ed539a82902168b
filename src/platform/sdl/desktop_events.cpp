#include "platform/sdl/desktop_window.h"

#include <SDL.h>

#include <algorithm>

#include "core/console.h"
#include "display/back_key.h"
#include "display/key_input.h"
#include "display/stage.h"
#include "services/preferences.h"
#include "services/quit.h"
#include "platform/sdl/renderer.h"

namespace bw::sdl {

namespace {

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

}  // namespace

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

void Desktop::back() {
  // A screen may take the back key; otherwise it closes the game, as on a phone.
  if (handleBackKey()) return;
  console::log("back key at logic frame " + std::to_string(logicFrames()) + ": nothing took it, closing");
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

void Desktop::pumpEvents() {
  SDL_Event e;
  while (running_ && SDL_PollEvent(&e)) handle(e);
  scriptPushed_ = false;  // whatever the script pushed has been handled now
  endIfQuitAsked();
}

}  // namespace bw::sdl
