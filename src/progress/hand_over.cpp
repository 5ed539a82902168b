/*
 * Process-wide slots, some of them Game's fields, carry values between screens; a second set
 * before a take replaces the first.
 */
#include "progress/hand_over.h"

#include <utility>

#include "game/game.h"
#include "services/saved_keys.h"

namespace bw::progress {

namespace {
bool& heartOffer() {
  static bool offer = false;
  return offer;
}
}  // namespace

void handOverNewStars(int level) { Game::justnewHighscore = level; }
void handOverOpened(int level) { Game::justUnlockedLevelIdx = level; }
void handOverHeartOffer() { heartOffer() = true; }

HandOver pendingHandOver() { return {Game::justnewHighscore, Game::justUnlockedLevelIdx, heartOffer()}; }

HandOver takeHandOver(KeyValueStore& store) {
  if (saved::read(store, saved::kFirstOpen) == 0) {
    saved::write(store, saved::kFirstOpen, 1);
    // Replaces an opened level already pending; new stars and the heart offer pass through.
    Game::justUnlockedLevelIdx = 1;
  }
  // Copied before the reset, which would otherwise wipe what is returned.
  const HandOver taken = pendingHandOver();
  forgetHandOver();
  return taken;
}

void forgetHandOver() {
  Game::justnewHighscore = 0;
  Game::justUnlockedLevelIdx = -1;
  heartOffer() = false;
}

void chooseLevel(int level) { Game::curLevelIndex = level; }

namespace {
std::optional<std::string>& chosenDaily() {
  static std::optional<std::string> date;
  return date;
}
}  // namespace

void chooseDaily(std::string date) { chosenDaily() = std::move(date); }
// A plain move would leave the optional engaged, and the next take would not come back empty.
std::optional<std::string> takeChosenDaily() { return std::exchange(chosenDaily(), std::nullopt); }

}  // namespace bw::progress
