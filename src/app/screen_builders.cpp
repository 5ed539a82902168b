#include "app/screen_builders.h"

#include <memory>

#include "app/core_load.h"
#include "app/demo_table_screen.h"
#include "core/state_machine.h"
#include "game/game.h"
#include "screens/intro.h"
#include "screens/world_map.h"

namespace bw {

void installScreenBuilders() {
  StateMachine& machine = stateMachine();
  // INTRO: the title screen.
  machine.setBuilder(GameState::INTRO, [] { return std::make_shared<Intro>(gameData()); });
  // GAME: the game controller; the game view joins it when the game screen exists.
  machine.setBuilder(GameState::GAME, [] { return std::make_shared<Game>(gameData()); });
  // WORLDMAP: the world map of the episodes.
  machine.setBuilder(GameState::WORLDMAP, [] { return std::make_shared<WorldMap>(); });
}

}  // namespace bw
