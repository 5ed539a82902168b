#include "app/screen_builders.h"

#include <memory>

#include "app/placeholder_start_screen.h"
#include "core/state_machine.h"

namespace bw {

void installScreenBuilders() {
  StateMachine& machine = stateMachine();
  // INTRO: the placeholder start screen until the intro screen exists.
  machine.setBuilder(GameState::INTRO, [] { return std::make_shared<PlaceholderStartScreen>(); });
  // GAME and WORLDMAP are registered here by the game and world map screens.
}

}  // namespace bw
