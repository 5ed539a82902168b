#pragma once
// The player's wallet: coins and hearts in State::USER_DATA, written through to the store
// on every change. Hearts come back one every GameConfig::heartrecoversecs seconds of
// wall-clock time, up to 5; buying one can lift the count above 5.
#include "core/handler.h"
#include "services/saved_keys.h"

namespace bw {

namespace State {
// The wallet record of the State table. The wallet operations below keep it and write every
// change through to the store.
struct UserData {
  long long coin = 0;
  long long heart = 5;
  long long last_heart_time = 0;  // start of the running recovery period; -1 none running
};
inline UserData USER_DATA;
}  // namespace State

// Advertisement placements, as passed to checkShowAds and the host's "showAds".
namespace AdPlacement {
inline constexpr int GAME_END = 1;      // after the result popup of a game
inline constexpr int SCREEN_START = 2;  // end of the intro's and the world map's start
inline constexpr int MORE_GAMES = 8;    // the intro's more-games button (host called directly)
inline constexpr int GAME_START = 9;    // start of a game
inline constexpr int REWARD_VIDEO = 10; // the map's buy-coins button on the "paypal" channel
}  // namespace AdPlacement

inline constexpr long long MAX_RECOVERED_HEARTS = 5;
inline constexpr long long REWARD_VIDEO_COINS = 500;
// The counts the wallet keeps within: far above anything a player reaches, far below
// where adding to them could overflow. Stored values outside are read as the nearer end.
inline constexpr long long MAX_COINS = saved::kCoins.hi;
inline constexpr long long MAX_HEARTS = saved::kHearts.hi;

// Start-up: reads the coins (saved::kCoins), the hearts (kHearts) and the start of the
// heart period (kHeartPeriodStart) into USER_DATA, and prints the lines "heart: " and "last heart recover
// time: ". A count outside 0..MAX_COINS or 0..MAX_HEARTS (or a time outside the clock's
// range) is reported and read as the nearer end.
void readWallet();

// Adds the delta to the hearts (within 0..MAX_HEARTS). Below 5 afterwards the recovery period
// restarts now; otherwise none runs (-1). Stores the period's start and the hearts.
void changeHeartNum(long long delta);

// Adds the delta to the coins (within 0..MAX_COINS), stores them and plays the
// coin effect (spending too). Callers check the balance before spending.
void changeCoinNum(long long delta);

// Credits the hearts that came back since the stored period start: whole periods only,
// the part of a period already passed carries over. A wall clock that went back before
// the period start takes nothing away and restarts the period now.
void updateHeartNumByCurrentTime();

// Hearts below 5 with no recovery period running (a saved game from before periods were
// kept with the count, or one whose stored start was unusable) would never come back:
// starts one now. True when it did.
bool startHeartPeriodIfNoneRuns();

// Unless the advertisements were removed (saved::kAdsRemoved), asks the host bridge (when there is one) for an advertisement.
void checkShowAds(int placement);

// The world map's coin callback waiting for a reward video ("rewarditFunc"): run with
// the reward instead of crediting it directly, once.
void setPendingVideoReward(Handler callback);
void clearPendingVideoReward();
bool hasPendingVideoReward();
// The waiting callback, which is cleared; an empty record when none waits.
Handler takePendingVideoReward();

}  // namespace bw
