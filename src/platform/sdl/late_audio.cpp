/*
 * Accepts audio calls while the sound device is still being opened on another thread. Until the
 * result is in, music, volumes, preloads and effects are remembered in members; adopt() then
 * replays them on the mixer. The public calls poll first, so whichever comes after the opening
 * ends does the handover on its own thread. The worker touches no member and hands its result over
 * only through the future.
 */
#include "platform/sdl/late_audio.h"

#include <SDL.h>

#include <chrono>

#include "core/console.h"

namespace bw {

LateAudio::LateAudio(std::function<double()> now) : now_(std::move(now)) {
  if (!now_) {
    now_ = [] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
  }
}

// Waits for an opening still under way, so a mixer that arrives late is taken over and then
// destroyed here.
LateAudio::~LateAudio() {
  finishOpening();
  mixer_.reset();
}

void LateAudio::startOpening() {
  if (started_) return;
  started_ = true;
  opening_ = std::async(std::launch::async, [] {
    Opened result;
    result.mixer = MixerAudio::open(&result.why);
    SDL_TLSCleanup();  // SDL's per-thread data (its error text) goes with the thread
    return result;
  });
}

bool LateAudio::poll() {
  // valid() comes before wait_for(), which must not be called on a future that holds no result, as
  // after get().
  if (!settled_ && started_ && opening_.valid() &&
      opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    adopt(opening_.get());
  }
  return mixer_ != nullptr;
}

void LateAudio::finishOpening() {
  if (!settled_ && opening_.valid()) adopt(opening_.get());
}

void LateAudio::adopt(Opened result) {
  settled_ = true;
  if (!result.mixer) {
    console::log("audio: " + result.why + "; playing without sound");
    preloads_.clear();
    early_.clear();
    return;
  }
  mixer_ = std::move(result.mixer);
  // Volumes go first so that the remembered music starts at the chosen level.
  if (musicVolume_) mixer_->setMusicVolume(*musicVolume_);
  if (effectsVolume_) mixer_->setEffectsVolume(*effectsVolume_);
  for (const auto& file : preloads_) mixer_->preloadEffect(file);
  preloads_.clear();
  if (music_) mixer_->playMusic(music_->first, music_->second);
  const double opened = now_();
  for (const EarlyEffect& effect : early_) {
    // Effects asked for too long ago are dropped, as they would sound out of step with the screen.
    if (opened - effect.at <= kEarlyEffectSeconds) mixer_->playEffect(effect.file, effect.loop, effect.volume);
  }
  early_.clear();
}

void LateAudio::playMusic(const std::string& file, bool loop) {
  if (poll()) return mixer_->playMusic(file, loop);
  // Only the latest request is kept, so one track starts at the handover.
  music_ = std::pair{file, loop};
}

void LateAudio::stopMusic() {
  if (poll()) return mixer_->stopMusic();
  music_.reset();
}

void LateAudio::setMusicVolume(double level) {
  if (poll()) return mixer_->setMusicVolume(level);
  musicVolume_ = level;
}

void LateAudio::playEffect(const std::string& file, bool loop, double volume) {
  if (poll()) return mixer_->playEffect(file, loop, volume);
  if (settled_) return;  // no device: silence
  // The oldest effect makes room, which bounds the queue however long the opening takes.
  if (early_.size() == kEarlyEffects) early_.erase(early_.begin());
  early_.push_back({file, loop, volume, now_()});
}

void LateAudio::preloadEffect(const std::string& file) {
  if (poll()) return mixer_->preloadEffect(file);
  if (!settled_) preloads_.push_back(file);
}

void LateAudio::setEffectsVolume(double level) {
  if (poll()) return mixer_->setEffectsVolume(level);
  effectsVolume_ = level;
}

}  // namespace bw
