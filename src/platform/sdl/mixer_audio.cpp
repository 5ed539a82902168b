#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/console.h"
#include "services/assets.h"
#include "platform/sdl/master_limiter.h"
#include "platform/sdl/mixer_library.h"

namespace bw {
namespace {
int mixLevel(double level) { return static_cast<int>(std::lround(std::clamp(level, 0.0, 1.0) * MIX_MAX_VOLUME)); }
// Only called once open() has succeeded, so the library is there.
const sdl::MixerLibrary& mix() { return *sdl::mixerLibrary(); }

// The mixed output, 16-bit samples (the format the device is opened with), through the
// limiter on SDL_mixer's audio thread.
void limitMix(void*, Uint8* stream, int length) {
  sdl::limitSamples(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / sizeof(std::int16_t));
}
}  // namespace

int MixerAudio::musicMixVolume(double level) { return mixLevel(level * kMusicGain); }
int MixerAudio::effectMixVolume(double level) { return mixLevel(level * kEffectsGain); }

std::unique_ptr<MixerAudio> MixerAudio::open(std::string* error) {
  std::string why;
  const sdl::MixerLibrary* library = sdl::mixerLibrary(&why);
  if (!library) {
    if (error) *error = "no audio: " + why;
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  // 16-bit samples: the limiter works on them (AUDIO_S16SYS, what SDL_mixer converts to).
  if (library->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    if (error) *error = std::string("no audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  library->AllocateChannels(16);
  library->SetPostMix(limitMix, nullptr);
  // Until a level is set, both play at full level (with their headroom).
  library->VolumeMusic(musicMixVolume(1.0));
  auto audio = std::unique_ptr<MixerAudio>(new MixerAudio());
  // SDL_mixer keeps its device's id to itself: the one device playing is it.
  for (SDL_AudioDeviceID id = 1; id <= 64 && audio->device_ == 0; ++id)
    if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) audio->device_ = id;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (library->QuerySpec(&frequency, &format, &channels) != 0)
    audio->bytesPerSecond_ = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  return audio;
}

bool MixerAudio::rest() {
  if (held_) return true;
  if (device_ == 0 || mix().Playing(-1) > 0 || (mix().PlayingMusic() && musicVolume_ > 0)) return false;
  // The device's thread takes this lock before it mixes each buffer: held, the thread
  // waits on it without waking. What it wrote already plays out.
  SDL_LockAudioDevice(device_);
  held_ = true;
  mixedBy_ = 0;
  return true;
}

void MixerAudio::wake() {
  if (!held_) return;
  SDL_UnlockAudioDevice(device_);
  held_ = false;
}

std::optional<double> MixerAudio::secondsToRest() const {
  if (held_ || device_ == 0 || (mix().PlayingMusic() && musicVolume_ > 0)) return std::nullopt;
  if (mixedBy_ == std::numeric_limits<Uint64>::max()) return std::nullopt;
  const Uint64 now = SDL_GetPerformanceCounter();
  if (mixedBy_ <= now) return 0.0;
  return static_cast<double>(mixedBy_ - now) / static_cast<double>(SDL_GetPerformanceFrequency());
}

MixerAudio::~MixerAudio() {
  wake();  // the device's thread must run to close
  mix().SetPostMix(nullptr, nullptr);
  mix().HaltMusic();
  mix().HaltChannel(-1);
  for (auto& [file, m] : music_) mix().FreeMusic(m);
  for (auto& [file, c] : chunks_) mix().FreeChunk(c);
  mix().CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<std::string> MixerAudio::pathOf(const std::string& resource) {
  if (missing_.count(resource)) return std::nullopt;
  if (auto found = assets::find(audioFileFor(resource))) return found->string();
  reportMissing(resource, "no such file in the asset root");
  return std::nullopt;
}

void MixerAudio::reportMissing(const std::string& resource, const std::string& why) {
  if (missing_.insert(resource).second) console::log("audio: cannot load " + audioFileFor(resource) + ": " + why);
}

Mix_Chunk* MixerAudio::chunk(const std::string& resource) {
  if (auto it = chunks_.find(resource); it != chunks_.end()) return it->second;
  auto path = pathOf(resource);
  if (!path) return nullptr;
  Mix_Chunk* c = mix().LoadWAV(path->c_str());
  if (c == nullptr) {
    reportMissing(resource, Mix_GetError());
    return nullptr;
  }
  chunks_[resource] = c;
  return c;
}

void MixerAudio::playMusic(const std::string& file, bool loop) {
  Mix_Music* m = nullptr;
  if (auto it = music_.find(file); it != music_.end()) {
    m = it->second;
  } else if (auto path = pathOf(file)) {
    m = mix().LoadMUS(path->c_str());
    if (m == nullptr) {
      reportMissing(file, Mix_GetError());
    } else {
      music_[file] = m;
    }
  }
  mix().HaltMusic();
  if (m != nullptr) {
    mix().PlayMusic(m, loop ? -1 : 1);
    wake();  // after: the first buffer the device mixes then holds the music
  }
}

void MixerAudio::stopMusic() { mix().HaltMusic(); }

void MixerAudio::setMusicVolume(double level) {
  musicVolume_ = std::clamp(level, 0.0, 1.0);
  mix().VolumeMusic(musicMixVolume(level));
  if (musicVolume_ > 0 && mix().PlayingMusic()) wake();
}

void MixerAudio::playEffect(const std::string& file, bool loop, double volume) {
  Mix_Chunk* c = chunk(file);
  if (c == nullptr) return;
  // Mixed whole by then (with a buffer to spare); a loop never is.
  const Uint64 now = SDL_GetPerformanceCounter();
  const double seconds = bytesPerSecond_ > 0 ? c->alen / bytesPerSecond_ + 0.05 : 1.0;
  const Uint64 by = loop ? std::numeric_limits<Uint64>::max()
                         : now + static_cast<Uint64>(seconds * static_cast<double>(SDL_GetPerformanceFrequency()));
  mixedBy_ = std::max(mixedBy_, by);
  int voice = mix().PlayChannel(-1, c, loop ? -1 : 0);
  if (voice >= 0) mix().Volume(voice, effectMixVolume(effectsVolume_ * volume));
  // Let go after the effect is in place: the first buffer the resting device mixes then
  // holds it, so the sound is no later than on a device that never rested.
  wake();
}

void MixerAudio::preloadEffect(const std::string& file) { chunk(file); }

void MixerAudio::setEffectsVolume(double level) {
  // For the effects to come: a voice already playing (the click of the switch that turns
  // effects off) keeps the level it started at.
  effectsVolume_ = std::clamp(level, 0.0, 1.0);
}

}  // namespace bw
