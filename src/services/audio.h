#pragma once
// Audio playback of the host: one music channel (a file looped, stop, volume) and one
// effects channel (a file played once, preload, volume). Files are named by their
// resource names ("fx/clickFx.mp3"); the engine maps them to the files the build
// generated (audioFileFor). Volumes are fractions from 0 to 1.
#include <string>
#include <vector>

namespace bw {

class AudioEngine {
 public:
  virtual ~AudioEngine() = default;
  // Starts the file from its beginning, replacing whatever music plays.
  virtual void playMusic(const std::string& file, bool loop) = 0;
  virtual void stopMusic() = 0;
  virtual void setMusicVolume(double level) = 0;
  // Plays the file on a free effects voice; volume scales this one effect.
  virtual void playEffect(const std::string& file, bool loop, double volume) = 0;
  virtual void preloadEffect(const std::string& file) = 0;
  virtual void setEffectsVolume(double level) = 0;
};

// Plays nothing: the headless program.
class NullAudio final : public AudioEngine {
 public:
  void playMusic(const std::string&, bool) override {}
  void stopMusic() override {}
  void setMusicVolume(double) override {}
  void playEffect(const std::string&, bool, double) override {}
  void preloadEffect(const std::string&) override {}
  void setEffectsVolume(double) override {}
};

// Remembers every call, in order: tests.
class RecordingAudio final : public AudioEngine {
 public:
  struct Call {
    std::string op;  // "playMusic", "stopMusic", "musicVolume", "playEffect", "preload", "effectsVolume"
    std::string file;
    bool loop = false;
    double value = 0;  // the volume of a volume call or of one effect
    bool operator==(const Call&) const = default;
  };
  void playMusic(const std::string& file, bool loop) override { calls.push_back({"playMusic", file, loop, 0}); }
  void stopMusic() override { calls.push_back({"stopMusic", "", false, 0}); }
  void setMusicVolume(double level) override { calls.push_back({"musicVolume", "", false, level}); }
  void playEffect(const std::string& file, bool loop, double volume) override {
    calls.push_back({"playEffect", file, loop, volume});
  }
  void preloadEffect(const std::string& file) override { calls.push_back({"preload", file, false, 0}); }
  void setEffectsVolume(double level) override { calls.push_back({"effectsVolume", "", false, level}); }

  // The files of the calls of one kind, in order.
  std::vector<std::string> files(const std::string& op) const {
    std::vector<std::string> out;
    for (const auto& c : calls) {
      if (c.op == op) out.push_back(c.file);
    }
    return out;
  }
  std::vector<std::string> effects() const { return files("playEffect"); }
  std::vector<std::string> music() const { return files("playMusic"); }

  std::vector<Call> calls;
};

// The file the build generates for a resource name: names ending in ".mp3" are stored
// as ".wav" beside them; any other name is its own file.
std::string audioFileFor(const std::string& resourceName);

// The engine of the process; replaceable (nullptr restores the null engine).
AudioEngine& audio();
void setAudio(AudioEngine* replacement);

}  // namespace bw
