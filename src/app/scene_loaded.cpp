#include "app/scene_loaded.h"

#include "app/core_load.h"
#include "core/console.h"
#include "core/frame_update.h"
#include "core/state_machine.h"
#include "messaging/message.h"
#include "messaging/msg_types.h"

namespace bw {

void sceneLoaded(const Value& /*argument*/) {
  loadCore();
  console::log("__sceneLoaded called, begin");

  // Step 2: the string table of GameConfig::language() becomes the global string table.

  // The frame driver first runs on the next engine frame.
  stateMachine().attach(engineUpdate());

  // Step 4: restore the two sound levels.
  // Steps 5-9: read coins, hearts and the heart period from the store into
  // State::USER_DATA, print them, and bring the hearts up to date.

  setupStates();
  console::log("__sceneLoaded called, end");
}

void setupStates() {
  console::log("setupStates, begin");
  Message::setTemplates(MsgTypes::all);
  changeState(GameState::INTRO);
  console::log("setupStates, end");
}

}  // namespace bw
