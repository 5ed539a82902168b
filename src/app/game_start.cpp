/*
 * Leaves the chosen level or date with progress before asking for GAME, since that screen's
 * builder takes a waiting date as it runs.
 */
#include "app/game_start.h"

#include "core/console.h"
#include "core/state_machine.h"
#include "progress/hand_over.h"
#include "sound/sound_master.h"

namespace bw {

namespace {
bool& demo() {
  static bool on = false;
  return on;
}
}  // namespace

void setDemoMode(bool on) { demo() = on; }

bool demoMode() { return demo(); }

void startGameAt(int level) {
  console::log(std::string(demoMode() ? "demonstration" : "quick game") + " from level " + std::to_string(level));
  progress::chooseLevel(level);
  SoundMaster::playGameMusic();
  changeState(GameState::GAME);
}

// With demoMode() on, the screen builder takes this date but deals no daily.
void startDailyDeal(const std::string& date) {
  console::log("daily deal of " + date);
  progress::chooseDaily(date);
  SoundMaster::playGameMusic();
  changeState(GameState::GAME);
}

}  // namespace bw
