#include "app/core_load.h"

#include "app/screen_builders.h"
#include "core/console.h"
#include "core/state_machine.h"
#include "data/game_data.h"
#include "display/back_key.h"
#include "display/key_input.h"
#include "services/quit.h"
#include "kit/screen.h"

namespace bw {

const std::shared_ptr<const GameData>& gameData() {
  static const std::shared_ptr<const GameData> record = std::make_shared<const GameData>();
  return record;
}

void loadCore() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  // The support library is in place (it is linked in); mark the start of this run's log.
  console::log("-------------------------");
  gameData();
  installScreenBuilders();
  // The back key goes to the screen on show (its newest dialog first); unused, the
  // platform closes the game.
  setBackHandler([] {
    const auto& screen = stateMachine().current();
    return screen && screen->back();
  });
  // The desktop player's keys and the window losing the focus go to the screen on show.
  setKeyHandler([](GameKey key) {
    auto* screen = dynamic_cast<Screen*>(stateMachine().current().get());
    return screen && screen->key(key);
  });
  setWheelHandler([](double notches) {
    auto* screen = dynamic_cast<Screen*>(stateMachine().current().get());
    return screen && screen->covers().empty() && screen->onWheel(notches);
  });
  setPointerHandler([](std::optional<Point> at) {
    if (auto* screen = dynamic_cast<Screen*>(stateMachine().current().get())) screen->onPointer(at);
  });
  // The window manager's close or SIGTERM: the screen on show writes what it must first.
  setQuitHandler([] {
    if (auto* screen = dynamic_cast<Screen*>(stateMachine().current().get())) screen->onQuit();
  });
  setFocusLostHandler([] {
    if (auto* screen = dynamic_cast<Screen*>(stateMachine().current().get())) screen->onFocusLost();
  });
}

}  // namespace bw
