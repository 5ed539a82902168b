#pragma once
// The desktop's sound, kept off the start-up path: the audio device (SDL_mixer) is opened
// on a thread of its own once the first frame is on screen, so probing for a device, and
// closing one that failed to open, never holds up the window or a frame. Until it is
// open, the music asked for and both levels are remembered and handed over when it opens;
// so are the effects asked for in the last moments before it opened (the curtains of a
// level started from the command line, before the window was up), while older ones are
// dropped (they belong to a moment that has passed). Without a device the game plays on
// silently and says so once.
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/audio.h"
#include "platform/sdl/mixer_audio.h"

namespace bw {

class LateAudio final : public AudioEngine {
 public:
  // An effect asked for at most this long before the device opened still plays.
  static constexpr double kEarlyEffectSeconds = 1.5;
  // Effects kept for the opening at most (the latest ones).
  static constexpr std::size_t kEarlyEffects = 8;

  // `now` is a clock in seconds (steady; the tests bring their own).
  explicit LateAudio(std::function<double()> now = {});
  // Waits for an opening still under way, then closes the device.
  ~LateAudio() override;
  LateAudio(const LateAudio&) = delete;
  LateAudio& operator=(const LateAudio&) = delete;

  // Starts opening the device on its own thread (once; later calls do nothing).
  void startOpening();
  // Takes the device over once it is open (main thread; never waits). True from then on.
  bool poll();
  // Waits until the opening has ended, opened or not (before SDL shuts down).
  void finishOpening();
  bool opened() const { return mixer_ != nullptr; }
  // Started and not yet taken over (poll() has something to wait for).
  bool opening() const { return started_ && !settled_; }
  // The device's rest (MixerAudio::rest): held while nothing is heard. The loop calls
  // rest() on each pass and wakes when secondsToRest() says the sounds are over.
  void rest() {
    if (mixer_) mixer_->rest();
  }
  std::optional<double> secondsToRest() const { return mixer_ ? mixer_->secondsToRest() : std::nullopt; }

  void playMusic(const std::string& file, bool loop) override;
  void stopMusic() override;
  void setMusicVolume(double level) override;
  void playEffect(const std::string& file, bool loop, double volume) override;
  void preloadEffect(const std::string& file) override;
  void setEffectsVolume(double level) override;

 private:
  struct Opened {
    std::unique_ptr<MixerAudio> mixer;
    std::string why;  // when there is none
  };
  void adopt(Opened result);

  std::future<Opened> opening_;
  bool started_ = false;
  bool settled_ = false;  // the opening has ended and its result was taken
  std::unique_ptr<MixerAudio> mixer_;
  // What the game asked for before the device was open.
  std::optional<std::pair<std::string, bool>> music_;
  std::optional<double> musicVolume_, effectsVolume_;
  std::vector<std::string> preloads_;
  struct EarlyEffect {
    std::string file;
    bool loop = false;
    double volume = 1;
    double at = 0;  // when it was asked for, by now_
  };
  std::vector<EarlyEffect> early_;
  std::function<double()> now_;
};

}  // namespace bw
