#pragma once
// What the end of a level and the game screen leave the world map to show once, and the
// level the next game plays. The Game fields that carry them keep their names
// (Game::justnewHighscore, Game::justUnlockedLevelIdx, Game::curLevelIndex) and are set
// and read only through here.
#include <optional>
#include <string>

#include "services/store.h"

namespace bw::progress {

struct HandOver {
  int newStars = 0;         // the level whose new stars the map plays, 0 none
  int opened = -1;          // the level whose opening the map plays, -1 none
  bool offerHeart = false;  // a level given up with no heart left: the map offers one first
};

// Set by recordResult: a new best the store kept, a level a win opened.
void handOverNewStars(int level);
void handOverOpened(int level);
// Set by the pause panel's restart when no heart is left to play again with.
void handOverHeartOffer();

// The map's start. The first visit ever (saved::kFirstOpen, written now) hands over the
// opening of level 1; then the hand-over is returned and reset, so each plays once, even
// when it names no button of the map.
HandOver takeHandOver(KeyValueStore& store);
// What is handed over now, without taking it (tests, tools).
HandOver pendingHandOver();
// Nothing handed over (a fresh run of tests and tools; the first-visit rule still holds).
void forgetHandOver();

// The level the next game plays, from 1.
void chooseLevel(int level);
// The daily deal the next game plays (its date, "2026-12-25"); taken once by the game
// screen's builder, which deals it from the date (history/daily.h).
void chooseDaily(std::string date);
std::optional<std::string> takeChosenDaily();

}  // namespace bw::progress
