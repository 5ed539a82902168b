#pragma once
// The desktop audio engine on SDL_mixer: music on the mixer's music stream, effects on
// its voices. Files are found in the asset root by their generated names. Music and
// effects are mixed with headroom (each at half of SDL_mixer's full volume), and the mix
// goes through the master limiter (master_limiter.h), so that no moment of the game
// clips. The effects level applies to effects started after it changes: the click that
// switching effects off plays is heard in full.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "host/audio.h"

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
};

}  // namespace bw
