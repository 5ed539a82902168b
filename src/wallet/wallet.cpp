#include "wallet/wallet.h"

#include <algorithm>
#include <string>

#include "core/console.h"
#include "core/game_config.h"
#include "services/bridge.h"
#include "services/saved_keys.h"
#include "services/store.h"
#include "sound/sound_master.h"

namespace bw {
namespace {

Handler& pendingVideoReward() {
  static Handler slot;
  return slot;
}

void setPeriodStart(long long t) {
  State::USER_DATA.last_heart_time = t;
  saved::write(saved::kHeartPeriodStart, t);
}

// The heart count and its recovery period are saved together: a crash between two
// separate writes could leave hearts below 5 with no period running, and then they would
// never come back.
void setHeartsAndPeriodStart(long long t) {
  State::USER_DATA.last_heart_time = t;
  const KeyValueStore::Entry entries[] = {{std::string(saved::kHeartPeriodStart.name), t},
                                          {std::string(saved::kHearts.name), State::USER_DATA.heart}};
  store().setInts(entries);
}

}  // namespace

void readWallet() {
  auto& wallet = State::USER_DATA;
  wallet.coin = saved::read(saved::kCoins);
  wallet.heart = saved::read(saved::kHearts);
  wallet.last_heart_time = saved::read(saved::kHeartPeriodStart);
  console::log("heart: " + std::to_string(wallet.heart));
  console::log("last heart recover time: " + std::to_string(wallet.last_heart_time));
}

void changeHeartNum(long long delta) {
  auto& wallet = State::USER_DATA;
  wallet.heart = std::clamp(wallet.heart + std::clamp(delta, -MAX_HEARTS, MAX_HEARTS), 0LL, MAX_HEARTS);
  setHeartsAndPeriodStart(wallet.heart < MAX_RECOVERED_HEARTS ? saved::now() : -1);
}

void changeCoinNum(long long delta) {
  // Both terms are bounded first, so the sum cannot overflow whatever the caller passes.
  auto& coin = State::USER_DATA.coin;
  coin = std::clamp(std::clamp(coin, 0LL, MAX_COINS) + std::clamp(delta, -MAX_COINS, MAX_COINS), 0LL, MAX_COINS);
  saved::write(saved::kCoins, State::USER_DATA.coin);
  SoundMaster::playInFxChannel(SoundMaster::FX_ADD_COINS);
}

void updateHeartNumByCurrentTime() {
  auto& wallet = State::USER_DATA;
  if (wallet.heart >= MAX_RECOVERED_HEARTS) {
    setPeriodStart(-1);
    return;
  }
  // Both within the times the game keeps, so their difference cannot overflow.
  const long long start = saved::read(saved::kHeartPeriodStart);
  if (start <= 0) {
    // No recovery running: the memory copy says so too, and the world map starts one.
    wallet.last_heart_time = start;
    return;
  }
  const long long now = saved::now();
  if (now < start) {
    // The wall clock went back, or the stored start lies beyond any clock (a run whose
    // clock was far off wrote it): nothing has passed that could be counted, and a period
    // that started in the future would keep the countdown stuck.
    console::log("elapse time recover: 0");
    console::log("the wall clock is before the heart period start; the period restarts now");
    setPeriodStart(saved::now());
    return;
  }
  const long long period = GameConfig::heartrecoversecs;
  const long long n = (now - start) / period;
  console::log("elapse time recover: " + std::to_string(n));
  wallet.heart += n;
  if (wallet.heart >= MAX_RECOVERED_HEARTS) {
    wallet.heart = MAX_RECOVERED_HEARTS;
    setHeartsAndPeriodStart(-1);
    return;
  }
  setHeartsAndPeriodStart(start + n * period);
}

bool startHeartPeriodIfNoneRuns() {
  const auto& wallet = State::USER_DATA;
  // A clock at 1970's first second would store 0, which reads as "none recorded".
  if (wallet.heart >= MAX_RECOVERED_HEARTS || wallet.last_heart_time > 0 || saved::now() <= 0) return false;
  changeHeartNum(0);
  return true;
}

void checkShowAds(int placement) {
  if (saved::read(saved::kAdsRemoved) == 1) return;
  if (HostBridge* host = bridge()) host->showAds(placement);
}

void setPendingVideoReward(Handler callback) { pendingVideoReward() = std::move(callback); }
void clearPendingVideoReward() { pendingVideoReward() = Handler(); }
bool hasPendingVideoReward() { return pendingVideoReward().hasFunc(); }

Handler takePendingVideoReward() {
  Handler taken = std::move(pendingVideoReward());
  pendingVideoReward() = Handler();
  return taken;
}

}  // namespace bw
