/*
 * Builds the names of stored keys and keeps each value within its key's range on the way in and
 * out. The reads end in bounded(), which logs a value it had to move, and the writes pass through
 * within(), which adjusts silently. The forms without a store argument forward to the ones that
 * take one, using store(). Stored moments get a second check against a time the caller passes.
 */
#include "services/saved_keys.h"

#include <algorithm>

#include "core/console.h"

namespace bw::saved {
namespace {

// Filled by hand: a key added to the header reaches allKeys() only once it is listed here too.
constexpr Key kTable[] = {
    kCoins,     kHearts,    kHeartPeriodStart, kAdsRemoved, kMusicLevel, kEffectsLevel, kFirstOpen,
    kTipShown,  kStars,     kBest,             kOpened,     kLastUnlockLevel, kStarReward,   kMapOffsetX,
    kMapOffsetY, kDailyReward, kCharmUse,
    kOptLanguage, kOptFourColour, kOptReducedMotion, kOptSpeech, kOptFullscreen,
};

std::int64_t bounded(KeyValueStore& from, const Key& key, const std::string& name) {
  const std::int64_t stored = from.getInt(name, key.fallback);
  // The fallback may lie outside the range and must skip the clamp: kMusicLevel falls back to -1
  // with a range of 0 to 100, and clamping would turn "never set" into level 0.
  if (stored == key.fallback) return stored;
  // Only the returned value is corrected; the store keeps the old number, so a later read logs it
  // again until something writes the key.
  const std::int64_t used = std::clamp(stored, key.lo, key.hi);
  if (used != stored) {
    console::log("store: \"" + name + "\" is " + std::to_string(stored) + ", outside " + std::to_string(key.lo) +
                 ".." + std::to_string(key.hi) + "; " + std::to_string(used) + " is used");
  }
  return used;
}

// What a write stores: the value within the key's range (the fallback passes).
std::int64_t within(const Key& key, std::int64_t value) {
  // For kMusicLevel, 150 is stored as 100 and -5 as 0, while -1 stays -1.
  return value == key.fallback ? value : std::clamp(value, key.lo, key.hi);
}

}  // namespace

std::span<const Key> allKeys() { return kTable; }

std::string member(const Key& family, std::int64_t n) { return std::string(family.name) + std::to_string(n); }
std::string member(const Key& family, std::string_view suffix) { return std::string(family.name) + std::string(suffix); }

std::int64_t read(KeyValueStore& from, const Key& key) { return bounded(from, key, std::string(key.name)); }
std::int64_t read(KeyValueStore& from, const Key& family, std::int64_t n) {
  return bounded(from, family, member(family, n));
}
std::int64_t read(KeyValueStore& from, const Key& family, std::string_view suffix) {
  return bounded(from, family, member(family, suffix));
}
std::int64_t read(const Key& key) { return read(store(), key); }
std::int64_t read(const Key& family, std::int64_t n) { return read(store(), family, n); }
std::int64_t read(const Key& family, std::string_view suffix) { return read(store(), family, suffix); }

void write(KeyValueStore& to, const Key& key, std::int64_t value) {
  to.setInt(std::string(key.name), within(key, value));
}
void write(KeyValueStore& to, const Key& family, std::int64_t n, std::int64_t value) {
  to.setInt(member(family, n), within(family, value));
}
void write(KeyValueStore& to, const Key& family, std::string_view suffix, std::int64_t value) {
  to.setInt(member(family, suffix), within(family, value));
}
void write(const Key& key, std::int64_t value) { write(store(), key, value); }
void write(const Key& family, std::int64_t n, std::int64_t value) { write(store(), family, n, value); }
void write(const Key& family, std::string_view suffix, std::int64_t value) { write(store(), family, suffix, value); }

// Clamped here as well because setClock() accepts any Clock, whose readings need not keep to the
// range.
std::int64_t now() { return std::clamp(clock().nowSeconds(), kEarliestSeconds, kLatestSeconds); }

Moment readMoment(KeyValueStore& from, const Key& family, std::int64_t n, std::int64_t at) {
  const std::int64_t stored = read(from, family, n);
  // With `at` 1000, a stored 1500 gives 1000 with `future` set, while a stored 1000 counts as
  // past. `at` is returned unchecked, so it should come from now() or lie within the same range.
  if (stored > at) return {at, true};
  // Matters for a key whose range or fallback goes below zero, where read() can return a negative
  // number.
  return {std::max(stored, kEarliestSeconds), false};
}

Moment readMoment(const Key& family, std::int64_t n, std::int64_t at) { return readMoment(store(), family, n, at); }

}  // namespace bw::saved
