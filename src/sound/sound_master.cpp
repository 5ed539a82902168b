/*
 * Maps effect names to files and turns levels of 0 to 100 into the 0 to 1 factors given to
 * audio(). One static Levels value holds both levels and the chosen track; the volume setters
 * change it, pass the factor on and save the level. A track chosen while music is at 0 is only
 * remembered, and starts once the level is raised. initSoundLevels sends the saved levels through
 * the same setters.
 */
#include "sound/sound_master.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <map>

#include "core/console.h"
#include "services/audio.h"
#include "services/saved_keys.h"

namespace bw::SoundMaster {
namespace {

struct Levels {
  int music = 100;
  int effects = 100;
  std::optional<std::string> track;
};

Levels& levels() {
  static Levels l;
  return l;
}

const std::map<std::string, std::string>& effectFiles() {
  static const std::map<std::string, std::string> table = [] {
    std::map<std::string, std::string> t = {
        {CLICK, "fx/clickFx.mp3"},
        {CLICK_STACK, "fx/clickStackFx.mp3"},
        {SELECT_CARD, "fx/selectCardFx.mp3"},
        {SIGN_SWOOSH, "fx/signSwooshFx.mp3"},
        {CURTAINS, "fx/curtainsOpenFx.mp3"},
        {LEVEL_FAIL, "fx/levelFailFx.mp3"},
        {LEVEL_WIN, "fx/levelWinFx.mp3"},
        {TIME_UP, "fx/timeUpFx.mp3"},
        {TIME_WARNING, "fx/timeWarn2.mp3"},
        {STAR_1, "fx/1_star.wav"},
        {STAR_2, "fx/2_star.wav"},
        {STAR_3, "fx/3_star.wav"},
    };
    // Bonus names map to the stackFx files: bonus3 gives fx/stackFx3.mp3.
    for (int n = 1; n <= 9; ++n) {
      t["match" + std::to_string(n)] = "fx/matchFx" + std::to_string(n) + ".mp3";
      t["bonus" + std::to_string(n)] = "fx/stackFx" + std::to_string(n) + ".mp3";
    }
    return t;
  }();
  return table;
}

void startTrack(const std::string& track) {
  levels().track = track;
  if (levels().music != 0) audio().playMusic(track, true);
}

}  // namespace

// A count past the table still names a real entry: 12 gives match9, and 0 gives match1.
std::string matchEffect(int n) { return "match" + std::to_string(std::clamp(n, 1, 9)); }
std::string bonusEffect(int n) { return "bonus" + std::to_string(std::clamp(n, 1, 9)); }

std::string resolveEffect(const std::string& name) {
  auto it = effectFiles().find(name);
  return it == effectFiles().end() ? name : it->second;
}

std::vector<std::string> allSoundFiles() {
  std::vector<std::string> files = {TRACK_INTRO, TRACK_GAME, TRACK_OUTRO, SELECT_NEGATIVE, FX_ADD_COINS,
                                    FX_CLOSE_PANEL, FX_UNLOCK, FX_HAMMER};
  for (const auto& [name, file] : effectFiles()) files.push_back(file);
  // std::unique drops only adjacent repeats, so the sort has to come first.
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

int musicVolume() { return levels().music; }
int effectVolume() { return levels().effects; }
std::optional<std::string> currentTrack() { return levels().track; }

void playIntroMusic() { startTrack(TRACK_INTRO); }
void playGameMusic() { startTrack(TRACK_GAME); }
void playOutroMusic() { startTrack(TRACK_OUTRO); }

void playInFxChannel(const std::string& name, int /*channel*/) {
  if (levels().effects <= 0) return;
  audio().playEffect(resolveEffect(name), false, levels().effects / 100.0);
}

void preloadEffect(const std::vector<std::string>& names) {
  for (const auto& name : names) audio().preloadEffect(resolveEffect(name));
}

// The explicit vector selects the other overload; passing names unchanged would call this one
// again without end.
void preloadEffect(std::initializer_list<std::string> names) { preloadEffect(std::vector<std::string>(names)); }

void setMusicVolume(int level) {
  // Clamped before use, so 150 is kept, applied and saved as 100.
  level = std::clamp(level, 0, 100);
  levels().music = level;
  audio().setMusicVolume(level / 100.0);
  if (level == 0) {
    // Stops the sound but leaves levels().track set, which lets a later nonzero level play it
    // again.
    audio().stopMusic();
  } else if (levels().track) {
    audio().playMusic(*levels().track, true);
  }
  saved::write(saved::kMusicLevel, level);
}

void setEffectVolume(int level) {
  level = std::clamp(level, 0, 100);
  levels().effects = level;
  audio().setEffectsVolume(level / 100.0);
  saved::write(saved::kEffectsLevel, level);
}

void initSoundLevels() {
  // -1 while never stored; else within 0..100 (a line says when it was not).
  const auto music = saved::read(saved::kMusicLevel);
  const auto fx = saved::read(saved::kEffectsLevel);
  // Skipping a level that was never stored leaves the default of 100 and writes nothing, while a
  // stored one is written back by the setter.
  if (music != -1) setMusicVolume(static_cast<int>(music));
  if (fx != -1) setEffectVolume(static_cast<int>(fx));
}

// Resets only the values held here; audio() and the saved levels stay as they are.
void reset() { levels() = Levels{}; }

}  // namespace bw::SoundMaster
