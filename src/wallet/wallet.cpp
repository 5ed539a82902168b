#include "wallet/wallet.h"

#include <algorithm>
#include <string>

#include "core/console.h"
#include "core/game_config.h"
#include "core/state.h"
#include "host/bridge.h"
#include "host/clock.h"
#include "host/store.h"
#include "sound/sound_master.h"

namespace bw {
namespace {

Handler& pendingVideoReward() {
  static Handler slot;
  return slot;
}

void setPeriodStart(long long t) {
  State::USER_DATA.last_heart_time = t;
  store().setInt("last_heart_time", t);
}

// The heart count and its recovery period are saved together: a crash between two
// separate writes could leave hearts below 5 with no period running, and then they would
// never come back.
void setHeartsAndPeriodStart(long long t) {
  State::USER_DATA.last_heart_time = t;
  const KeyValueStore::Entry entries[] = {{"last_heart_time", t}, {"userheart", State::USER_DATA.heart}};
  store().setInts(entries);
}

// A stored number brought into its range, with a line when it was outside.
long long readBounded(const char* key, long long defaultValue, long long lo, long long hi) {
  const long long stored = store().getInt(key, defaultValue);
  const long long used = std::clamp(stored, lo, hi);
  if (used != stored) {
    console::log("wallet: stored \"" + std::string(key) + "\" is " + std::to_string(stored) + ", outside " +
                 std::to_string(lo) + ".." + std::to_string(hi) + "; " + std::to_string(used) + " is used");
  }
  return used;
}

}  // namespace

void readWallet() {
  auto& wallet = State::USER_DATA;
  wallet.coin = readBounded("usercoins", 0, 0, MAX_COINS);
  wallet.heart = readBounded("userheart", MAX_RECOVERED_HEARTS, 0, MAX_HEARTS);
  wallet.last_heart_time = readBounded("last_heart_time", 0, -1, kLatestSeconds);
  console::log("heart: " + std::to_string(wallet.heart));
  console::log("last heart recover time: " + std::to_string(wallet.last_heart_time));
}

void changeHeartNum(long long delta) {
  auto& wallet = State::USER_DATA;
  wallet.heart = std::clamp(wallet.heart + std::clamp(delta, -MAX_HEARTS, MAX_HEARTS), 0LL, MAX_HEARTS);
  setHeartsAndPeriodStart(wallet.heart < MAX_RECOVERED_HEARTS ? clock().nowSeconds() : -1);
}

void changeCoinNum(long long delta) {
  // Both terms are bounded first, so the sum cannot overflow whatever the caller passes.
  auto& coin = State::USER_DATA.coin;
  coin = std::clamp(std::clamp(coin, 0LL, MAX_COINS) + std::clamp(delta, -MAX_COINS, MAX_COINS), 0LL, MAX_COINS);
  store().setInt("usercoins", State::USER_DATA.coin);
  SoundMaster::playInFxChannel(SoundMaster::FX_ADD_COINS);
}

void updateHeartNumByCurrentTime() {
  auto& wallet = State::USER_DATA;
  if (wallet.heart >= MAX_RECOVERED_HEARTS) {
    setPeriodStart(-1);
    return;
  }
  const long long start = store().getInt("last_heart_time", 0);
  if (start <= 0 || start > kLatestSeconds) return;  // no recovery running

  const long long now = clock().nowSeconds();
  if (now < start) {
    // The wall clock went back: nothing has passed that could be counted, and a period
    // that started in the future would keep the countdown stuck.
    console::log("elapse time recover: 0");
    console::log("the wall clock is before the heart period start; the period restarts now");
    setPeriodStart(now);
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

void checkShowAds(int placement) {
  if (store().getInt("ADS_REMOVE", 0) == 1) return;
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
