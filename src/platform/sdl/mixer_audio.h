#pragma once
// The desktop audio engine on SDL_mixer: music on the mixer's music stream, effects on
// its voices. Files are found in the asset root by their generated names. Music and
// effects are mixed with headroom (each at half of SDL_mixer's full volume), and the mix
// goes through the master limiter (master_limiter.h), so that no moment of the game
// clips. The effects level applies to effects started after it changes: the click that
// switching effects off plays is heard in full.
#include <SDL_audio.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "services/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace bw {

class MixerAudio final : public AudioEngine {
 public:
  // Opens the audio device; null (with the reason in `error`) when there is none.
  static std::unique_ptr<MixerAudio> open(std::string* error);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void playMusic(const std::string& file, bool loop) override;
  void stopMusic() override;
  void setMusicVolume(double level) override;
  void playEffect(const std::string& file, bool loop, double volume) override;
  void preloadEffect(const std::string& file) override;
  void setEffectsVolume(double level) override;

  // Rest: while nothing is heard (no effect playing, the music stopped or at level 0) the
  // device's thread is held still, so it wakes no one; the next sound is put in place and
  // then lets it go on, so the first buffer it mixes holds the sound (no click: it stopped
  // on silence; no later than on a device that never rested). A paused SDL
  // device would still wake ~43 times a second to feed silence, hence the hold. Main
  // thread only.
  // Holds the device when nothing is heard; true while it is held.
  bool rest();
  // Seconds until rest() may hold the device (the effects played so far have been mixed),
  // or nothing when it is held already or something is heard without end (music, a loop).
  std::optional<double> secondsToRest() const;
  bool resting() const { return held_; }

  // SDL_mixer's volume (0 to MIX_MAX_VOLUME) for the music at a level from 0 to 1, and for
  // an effect at its level: the level times the headroom gain.
  static int musicMixVolume(double level);
  static int effectMixVolume(double level);
  // The share of SDL_mixer's full volume that music and effects are mixed at.
  static constexpr double kMusicGain = 0.5;
  static constexpr double kEffectsGain = 0.5;

 private:
  MixerAudio() = default;
  // The generated file of a resource, or nothing (reported once) when it is not there.
  std::optional<std::string> pathOf(const std::string& resource);
  Mix_Chunk* chunk(const std::string& resource);
  // A file that failed to load is reported once, then skipped quietly.
  void reportMissing(const std::string& resource, const std::string& why);

  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<std::string, Mix_Music*> music_;
  std::set<std::string> missing_;
  double effectsVolume_ = 1.0;
  double musicVolume_ = 1.0;
  // Lets the held device go on (before any sound, and before the device closes).
  void wake();
  SDL_AudioDeviceID device_ = 0;  // the mixer's device (0: not found, never held)
  bool held_ = false;
  double bytesPerSecond_ = 0;
  // When the effects played so far will have been mixed, in SDL performance ticks; the
  // largest value: a looping effect.
  Uint64 mixedBy_ = 0;
};

}  // namespace bw
