#include "wallet/host_entry.h"

#include "core/console.h"
#include "core/game_config.h"
#include "wallet/wallet.h"

namespace bw {

void setGameChannel(const std::string& channel) { GameConfig::setChannel(channel); }

void rewardVideoCoin(const Value& /*argument*/) {
  if (hasPendingVideoReward()) {
    // Cleared before it runs, so a reward arriving during the callback credits normally.
    execute_handler(takePendingVideoReward(), Value(REWARD_VIDEO_COINS));
    return;
  }
  changeCoinNum(REWARD_VIDEO_COINS);
}

}  // namespace bw
