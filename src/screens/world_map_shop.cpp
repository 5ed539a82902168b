// The world map's shop: the buy-heart dialog and what the coin button does.
#include <memory>

#include "core/game_config.h"
#include "services/bridge.h"
#include "display/button.h"
#include "display/display.h"
#include "locales/strings.h"
#include "screens/map_nodes.h"
#include "screens/world_map.h"
#include "sound/sound_master.h"
#include "kit/dialogs.h"
#include "kit/timing.h"
#include "wallet/wallet.h"

namespace bw {

void WorldMap::doBuyHeart(const std::string& text) {
  SoundMaster::playInFxChannel(SoundMaster::CLICK);
  openQuestion(text.empty() ? strings::replace("BUY_HEART", {GameConfig::heartPrice}) : text, [this] {
    auto& wallet = State::USER_DATA;
    if (wallet.coin >= GameConfig::heartPrice) {
      const double before = static_cast<double>(wallet.coin);
      changeCoinNum(-GameConfig::heartPrice);
      changeHeartNum(1);  // also above 5
      updateNumbers();
      countCoinsUp(before, Timing::COUNT_UP_FRAMES);
    } else if (GameConfig::channel() == "free") {
      showMessageDialog(strings::replace("CHARM_NEED_MORE_COIN", {GameConfig::heartPrice}));
    } else {
      openBuyGold();
    }
  });
}

void WorldMap::openBuyGold() {
  SoundMaster::playInFxChannel(SoundMaster::CLICK);
  if (GameConfig::channel() == "paypal") {
    // The reward video: its coins arrive later through the host's rewardVideoCoin.
    if (bridge()) {
      setPendingVideoReward(coinCallback());
      checkShowAds(AdPlacement::REWARD_VIDEO);
    }
    return;
  }
  // The coin shop every screen shares; its purchases count the coin label up.
  openCoinShop(coinCallback());
}

}  // namespace bw
