#pragma once
// Every sound of the game goes through SoundMaster: one music channel with three looping
// tracks and one effects channel for short effects named by the constants below. The
// music and effects levels (0 or 100 in use) persist (saved::kMusicLevel, kEffectsLevel).
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace bw::SoundMaster {

// Music tracks.
inline constexpr const char* TRACK_INTRO = "fx/tuneIntro.mp3";
inline constexpr const char* TRACK_GAME = "fx/loopGame.mp3";
inline constexpr const char* TRACK_OUTRO = "fx/tuneOutro.mp3";

// Named effects (resolved to files by resolveEffect).
inline constexpr const char* CLICK = "click";
inline constexpr const char* CLICK_STACK = "clickStack";
inline constexpr const char* SELECT_CARD = "selectCard";
inline constexpr const char* SIGN_SWOOSH = "signSwoosh";
inline constexpr const char* CURTAINS = "curtains";
inline constexpr const char* LEVEL_FAIL = "levelFail";
inline constexpr const char* LEVEL_WIN = "levelWin";
inline constexpr const char* TIME_UP = "timeUp";
inline constexpr const char* TIME_WARNING = "timeWarn";
inline constexpr const char* MATCH_1 = "match1";
inline constexpr const char* MATCH_2 = "match2";
inline constexpr const char* MATCH_3 = "match3";
inline constexpr const char* MATCH_4 = "match4";
inline constexpr const char* MATCH_5 = "match5";
inline constexpr const char* MATCH_6 = "match6";
inline constexpr const char* MATCH_7 = "match7";
inline constexpr const char* MATCH_8 = "match8";
inline constexpr const char* MATCH_9 = "match9";
inline constexpr const char* BONUS_1 = "bonus1";
inline constexpr const char* BONUS_2 = "bonus2";
inline constexpr const char* BONUS_3 = "bonus3";
inline constexpr const char* BONUS_4 = "bonus4";
inline constexpr const char* BONUS_5 = "bonus5";
inline constexpr const char* BONUS_6 = "bonus6";
inline constexpr const char* BONUS_7 = "bonus7";
inline constexpr const char* BONUS_8 = "bonus8";
inline constexpr const char* BONUS_9 = "bonus9";
inline constexpr const char* STAR_1 = "star_1";
inline constexpr const char* STAR_2 = "star_2";
inline constexpr const char* STAR_3 = "star_3";
inline constexpr const char* SELECT_NEGATIVE = "fx/negative.mp3";

// Effects that callers name by their file.
inline constexpr const char* FX_ADD_COINS = "fx/add_coins.mp3";
inline constexpr const char* FX_CLOSE_PANEL = "fx/close_panel.mp3";
inline constexpr const char* FX_UNLOCK = "fx/unlock.mp3";
inline constexpr const char* FX_HAMMER = "fx/harmmer.mp3";
inline constexpr const char* FX_LEVEL_WIN = "fx/levelWinFx.mp3";
inline constexpr const char* FX_LEVEL_FAIL = "fx/levelFailFx.mp3";

inline constexpr int DEFAULT_CHANNEL = 5;

// "match1".."match9" and "bonus1".."bonus9" by number (clamped to 1..9).
std::string matchEffect(int n);
std::string bonusEffect(int n);

// The file of a named effect; a name outside the table is itself the file.
std::string resolveEffect(const std::string& name);
// Every sound file the game names: the tracks and every effect, once each.
std::vector<std::string> allSoundFiles();

int musicVolume();
int effectVolume();
// The track most recently chosen, played or not.
std::optional<std::string> currentTrack();

void playIntroMusic();
void playGameMusic();
void playOutroMusic();

// Plays the effect once unless effects are off. The channel is accepted for callers
// that name one and has no effect.
void playInFxChannel(const std::string& name, int channel = DEFAULT_CHANNEL);
void preloadEffect(std::initializer_list<std::string> names);
void preloadEffect(const std::vector<std::string>& names);

void setMusicVolume(int level);
void setEffectVolume(int level);
// Applies the stored levels, when they were ever set.
void initSoundLevels();

// Back to the state of a fresh run (levels 100, no track): tests.
void reset();

}  // namespace bw::SoundMaster
