#pragma once
// Every key the game keeps in the store, named once with its default and its range, and
// the one bounded reading of stored values, of stored moments and of the clock.
//
// A saved game comes from outside: another program, an edited file or a clock far off
// may have left any 64-bit number under any key. Every reader goes through `read`, which
// brings the value into the key's range (saying so on the console), so no caller does
// arithmetic on a value it did not expect.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "services/clock.h"
#include "services/store.h"

namespace bw::saved {

// One stored key, or a family of keys: a prefix followed by a number or a date ("s" and
// the level number: "s12").
struct Key {
  std::string_view name;  // the key, or the family's prefix
  std::int64_t fallback;  // what a read gives while the key was never written
  std::int64_t lo, hi;    // the range a stored value is read within; the fallback passes as it is
  bool family = false;
};

// The highest count the wallet keeps: far above anything a player reaches, far below
// where adding to it could overflow.
inline constexpr std::int64_t kMaxCount = 999'999'999;

// The highest best score kept: ten times what a game can score, and as many digits as
// the result popup's best fits.
inline constexpr std::int64_t kMaxScore = 9'999'999;

// The wallet.
inline constexpr Key kCoins{"usercoins", 0, 0, kMaxCount};
inline constexpr Key kHearts{"userheart", 5, 0, 999};
// The start of the running heart period in wall-clock seconds; -1 none runs, 0 none was
// ever recorded.
inline constexpr Key kHeartPeriodStart{"last_heart_time", 0, -1, kLatestSeconds};
inline constexpr Key kAdsRemoved{"ADS_REMOVE", 0, 0, 1};
// The volumes: -1 while never set (the built-in 100 stays), else 0..100.
inline constexpr Key kMusicLevel{"music", -1, 0, 100};
inline constexpr Key kEffectsLevel{"fx", -1, 0, 100};
// Flags of what was seen once.
inline constexpr Key kFirstOpen{"first_open", 0, 0, 1};
inline constexpr Key kTipShown{"tipshow", 0, 0, 1};
// Per level: stars of the best score, the best score, opened.
inline constexpr Key kStars{"s", 0, 0, 3, true};
inline constexpr Key kBest{"h", 0, 0, kMaxScore, true};
inline constexpr Key kOpened{"o", 0, 0, 1, true};
inline constexpr Key kLastUnlockLevel{"last_unlock_level", 0, 0, kMaxCount};
// Per episode: when its star chest was last collected (wall-clock seconds).
inline constexpr Key kStarReward{"starreward_", 0, kEarliestSeconds, kLatestSeconds, true};
// The world map's scroll offset in whole points.
inline constexpr Key kMapOffsetX{"cof_x", 0, -1'000'000, 1'000'000};
inline constexpr Key kMapOffsetY{"cof_y", 0, -1'000'000, 1'000'000};
// Per local date ("%Y%m%d"): 1 once that day's reward was taken.
inline constexpr Key kDailyReward{"login", 0, 0, 1, true};
// Per charm key: when it was last used (wall-clock seconds).
inline constexpr Key kCharmUse{"charm_use_", 0, kEarliestSeconds, kLatestSeconds, true};

// The player's options (services/preferences.h): each switch 0 off, 1 on; the language as
// its code's letters packed into a number (preferences.h says how), 0 while never chosen.
inline constexpr Key kOptLanguage{"opt_language", 0, 0, (std::int64_t{1} << 56) - 1};
inline constexpr Key kOptFourColour{"opt_four_colour", 0, 0, 1};
inline constexpr Key kOptReducedMotion{"opt_reduced_motion", 0, 0, 1};
inline constexpr Key kOptSpeech{"opt_speech", 0, 0, 1};
inline constexpr Key kOptFullscreen{"opt_fullscreen", 0, 0, 1};

// Every key and family above, for checks over a whole saved game.
std::span<const Key> allKeys();

// The name of a member of a family ("s" and 12: "s12").
std::string member(const Key& family, std::int64_t n);
std::string member(const Key& family, std::string_view suffix);

// The value stored under the key within its range: the fallback while never written (or
// when it is what was stored), else the stored value brought to the nearer end of the
// range, with a console line when it was outside. The forms without a store read store().
std::int64_t read(KeyValueStore& from, const Key& key);
std::int64_t read(KeyValueStore& from, const Key& family, std::int64_t n);
std::int64_t read(KeyValueStore& from, const Key& family, std::string_view suffix);
std::int64_t read(const Key& key);
std::int64_t read(const Key& family, std::int64_t n);
std::int64_t read(const Key& family, std::string_view suffix);

// Writes the value within the key's range (what a read would refuse is never stored).
void write(KeyValueStore& to, const Key& key, std::int64_t value);
void write(KeyValueStore& to, const Key& family, std::int64_t n, std::int64_t value);
void write(KeyValueStore& to, const Key& family, std::string_view suffix, std::int64_t value);
void write(const Key& key, std::int64_t value);
void write(const Key& family, std::int64_t n, std::int64_t value);
void write(const Key& family, std::string_view suffix, std::int64_t value);

// The wall clock in whole seconds within the times the game stores
// (kEarliestSeconds..kLatestSeconds), so that the difference of any two moments the game
// handles cannot overflow.
std::int64_t now();

// A stored moment read against the clock: `seconds` lies between kEarliestSeconds and
// `at`. One after `at` (a clock set back since, or a value beyond the times the game
// keeps) reads as `at` with `future` set, so the caller can restart what it times.
struct Moment {
  std::int64_t seconds = 0;
  bool future = false;
};
Moment readMoment(KeyValueStore& from, const Key& family, std::int64_t n, std::int64_t at);
Moment readMoment(const Key& family, std::int64_t n, std::int64_t at);

}  // namespace bw::saved
