// The delay from asking for an effect to its first mixed samples, on SDL's "dummy" audio
// driver (which takes buffers at the real rate, as a sound card does), with the device
// running all along and with the device resting (held while silent) when the effect comes:
// the rest must not make a tap's sound later.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/console.h"
#include "services/assets.h"
#include "platform/sdl/mixer_audio.h"

namespace bw {
namespace {

const bool quietConsole = (console::setSink([](std::string_view) {}), true);

std::atomic<bool> heard{false};

// Called by the device's thread with every buffer it mixed.
void listen(void*, Uint8* stream, int length) {
  for (int i = 0; i < length; ++i)
    if (stream[i] != 0) {
      heard.store(true);
      return;
    }
}

void BM_EffectDelay(benchmark::State& state) {
  const bool rested = state.range(0) == 1;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  assets::setRoot(assets::defaultRoot());  // the build's assets, beside the program
  std::string error;
  std::unique_ptr<MixerAudio> audio = MixerAudio::open(&error);
  if (!audio) {
    state.SkipWithError(error.c_str());
    return;
  }
  // SDL_mixer is loaded at run time; its post-mix hook is looked up the same way.
  void* library = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
  using SetPostMix = void (*)(void (*)(void*, Uint8*, int), void*);
  auto setPostMix = library ? reinterpret_cast<SetPostMix>(SDL_LoadFunction(library, "Mix_SetPostMix")) : nullptr;
  if (!setPostMix) {
    state.SkipWithError("Mix_SetPostMix not found");
    return;
  }
  setPostMix(listen, nullptr);
  audio->preloadEffect("fx/clickFx.mp3");
  for (auto _ : state) {
    // Silence first: the previous effect mixed to its end.
    while (audio->secondsToRest() && *audio->secondsToRest() > 0) SDL_Delay(1);
    SDL_Delay(60);
    if (rested && !audio->rest()) {
      state.SkipWithError("the device would not rest");
      break;
    }
    heard.store(false);
    const auto start = std::chrono::steady_clock::now();
    audio->playEffect("fx/clickFx.mp3", false, 1.0);
    while (!heard.load()) {
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  setPostMix(nullptr, nullptr);
  state.SetLabel(rested ? "the device resting when the effect comes" : "the device running all along");
}
BENCHMARK(BM_EffectDelay)->Arg(0)->Arg(1)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bw
