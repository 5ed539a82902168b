#pragma once
// The desktop audio engine on SDL_mixer: music on the mixer's music stream, effects on
// its voices. Files are found in the asset root by their generated names.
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
