#include "app/screen_builders.h"

#include <memory>

#include "app/core_load.h"
#include "app/game_start.h"
#include "core/state_machine.h"
#include "game/game.h"
#include "history/recorder.h"
#include "screens/intro.h"
#include "screens/world_map.h"
#include "view/game_view.h"

namespace bw {

namespace {
// A game of the current level: the game controller, then the game view on it, which is
// the screen state the machine holds.
std::shared_ptr<ScreenState> makeGameScreen() {
  auto game = std::make_shared<Game>(gameData());
  // Every game a player plays goes into the history; the demonstration's do not.
  if (!demoMode()) game->setJournal(history::recordInGameLog());
  return std::make_shared<GameView>(gameData(), game, GameViewOptions{.demo = demoMode()});
}
}  // namespace

void installScreenBuilders() {
  StateMachine& machine = stateMachine();
  // INTRO: the title screen.
  machine.setBuilder(GameState::INTRO, [] { return std::make_shared<Intro>(gameData()); });
  // GAME: the game controller and its view.
  machine.setBuilder(GameState::GAME, makeGameScreen);
  // WORLDMAP: the world map of the episodes.
  machine.setBuilder(GameState::WORLDMAP, [] { return std::make_shared<WorldMap>(); });
}

}  // namespace bw
