#include "app/scene_loaded.h"

#include "app/core_load.h"
#include "core/console.h"
#include "core/game_config.h"
#include "core/frame_update.h"
#include "core/state_machine.h"
#include "services/assets.h"
#include "wallet/wallet.h"
#include "display/label.h"
#include "locales/strings.h"
#include "messaging/message.h"
#include "messaging/msg_types.h"
#include "sound/sound_master.h"

namespace bw {

void sceneLoaded(const Value& /*argument*/) {
  loadCore();
  console::log("__sceneLoaded called, begin");
  if (!assets::find("layouts/IntroClip.json")) {
    // A wrong --assets folder: say it once, plainly; the screens then build what they can.
    console::log("assets: the game's layouts are missing from the asset folder " + assets::root().string() +
                 "; the screens will be empty");
  }

  // The string table of the configured language; labels that name a text key read it.
  strings::load(GameConfig::language());
  setTextSource([](std::string_view key) { return strings::replace(key); });

  // The frame driver first runs on the next engine frame.
  stateMachine().attach(engineUpdate());

  SoundMaster::initSoundLevels();
  // Coins, hearts and the running heart period from the store, then the hearts that came
  // back while the game was closed.
  readWallet();
  updateHeartNumByCurrentTime();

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
