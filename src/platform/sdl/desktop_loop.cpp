#include "platform/sdl/desktop_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "core/console.h"
#include "display/image_info.h"
#include "display/stage.h"
#include "services/preferences.h"
#include "services/quit.h"
#include "platform/options.h"
#include "platform/sdl/font_lookup.h"
#include "platform/sdl/image_decoder.h"
#include "platform/sdl/late_audio.h"
#include "platform/sdl/renderer.h"

namespace bw::sdl {

namespace {

// Set while the window is up. When the display goes away the X library ends the process
// itself (exit status 1) from inside an SDL call; this says why on the way out. Every
// value was saved when it changed, so nothing is lost.
bool windowUp = false;
void sayTheDisplayWentAway() {
  if (windowUp) std::fputs("brindlewick: the display went away; the game ends here (its saved data is kept)\n", stderr);
}

}  // namespace

void Desktop::logicFrame() {
  runScript();
  engineUpdate().step(pacer_.step());
  if (settings_.frames && logicFrames() >= *settings_.frames) running_ = false;
  endIfQuitAsked();
}

void Desktop::endIfQuitAsked() {
  if (!quitRequested() || !running_) return;
  console::log("the player quit at logic frame " + std::to_string(logicFrames()));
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
  if (settings_.frames) quiet = std::min<std::int64_t>(quiet, std::max(0L, *settings_.frames - logicFrames() - 1));
  return quiet;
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

int Desktop::run() {
  started_ = SDL_GetPerformanceCounter();  // the window's opening counts too
  const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  // An input-events file that cannot be read or parsed is bad input, as on the command line.
  if (!readScript()) return kUsageExitCode;
  // The first logic frame runs at once, so the first screen is built before the window
  // opens and the first frame drawn shows it ("--frames 0" runs none). A driven window
  // runs only the frames its driver asks for.
  const bool firstStep = !settings_.driver && (!settings_.frames || *settings_.frames > 0);
  if (firstStep) engineUpdate().step(pacer_.step());
  // The first screen's images are decoded on other threads while the window and its
  // renderer open, and scaled there to the size a window of the size asked for draws them.
  auto firstImages = std::make_unique<ImageDecoder>();
  const double drawnScale = settings_.fullscreen ? 1.0
                                                 : Viewport::fit(settings_.windowWidth, settings_.windowHeight).scale /
                                                       display::kPixelsPerPoint;
  firstImages->start(SceneRenderer::imagesShown(stage_), drawnScale);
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
    if (settings_.frames && logicFrames() >= *settings_.frames) running_ = false;
  }
  if (settings_.driver) {
    drawIfDue();
    const int status = settings_.driver(*this);
    windowUp = false;
    console::log("window closed after " + std::to_string(logicFrames()) + " logic frames");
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
    if (settings_.frames && logicFrames() >= *settings_.frames) running_ = false;
  }
  windowUp = false;
  console::log("window closed after " + std::to_string(logicFrames()) + " logic frames");
  return 0;
}

}  // namespace bw::sdl
