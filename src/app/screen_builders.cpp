#include "app/screen_builders.h"

#include <memory>

#include "app/core_load.h"
#include "app/game_start.h"
#include "core/state_machine.h"
#include "game/game.h"
#include "history/daily.h"
#include "history/recorder.h"
#include "history/watch_request.h"
#include "kit/screen.h"
#include "progress/hand_over.h"
#include "screens/intro.h"
#include "screens/statistics_panel.h"
#include "screens/world_map.h"
#include "view/game_view.h"
#include "view/replay_player.h"

namespace bw {

namespace {
// A game of the current level: the game controller, then the game view on it, which is
// the screen state the machine holds.
std::shared_ptr<ScreenState> makeGameScreen() {
  // A game watched from the statistics plays its replay on a copy of the saved game in
  // memory; any other game after a watch plays on the saved game itself.
  if (auto request = history::takeWatchRequest()) {
    beginWatch(*request);
  } else {
    endWatch();
  }
  // A replay (--replay) is its own level and seed, recorded apart; every game a player
  // plays goes into the history; the demonstration's do not.
  auto replay = takePendingReplay();
  GameSetup setup;
  if (replay) {
    setup.seed = replay->seed;
    setup.level = replay->level;
    setup.daily = replay->daily;
  } else if (auto date = progress::takeChosenDaily(); date && !demoMode()) {
    // The daily deal: its level and seed from its date, fixed for the whole game.
    const auto deal = history::dailyDeal(history::parseDate(*date).value_or(history::today()));
    setup.seed = deal.seed;
    setup.level = deal.level;
    setup.daily = history::formatDate(deal.date);
  }
  auto game = std::make_shared<Game>(gameData(), setup);
  if (!replay && !demoMode()) game->setJournal(history::recordInGameLog(setup.daily));
  return std::make_shared<GameView>(gameData(), game, GameViewOptions{.demo = demoMode(), .replay = replay});
}
// The title and the map: back from a watched game, the saved game is put back before the
// screen is built, and the statistics open again on it, at the level they showed.
template <typename Build>
ScreenBuilder afterAnyWatch(Build build) {
  return [build] {
    if (const auto level = endWatch()) Screen::atNextStart([level] { openStatistics(*level); });
    return build();
  };
}
}  // namespace

void installScreenBuilders() {
  StateMachine& machine = stateMachine();
  // INTRO: the title screen.
  machine.setBuilder(GameState::INTRO, afterAnyWatch([] { return std::make_shared<Intro>(gameData()); }));
  // GAME: the game controller and its view.
  machine.setBuilder(GameState::GAME, makeGameScreen);
  // WORLDMAP: the world map of the episodes.
  machine.setBuilder(GameState::WORLDMAP, afterAnyWatch([] { return std::make_shared<WorldMap>(); }));
}

}  // namespace bw
