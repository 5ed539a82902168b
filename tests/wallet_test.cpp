/*
 * Exercises the coin and heart wallet, its saved form, reward videos, advertisements and purchase
 * callbacks against test doubles for the store, clock, audio and host. The wallet works on
 * process-wide state, State::USER_DATA and the installed service pointers, so the fixture resets
 * these around each test. A test typically seeds the store or the state, sets the clock, calls a
 * wallet function and compares the result in memory with what reached the store. The two have to
 * agree, because readWallet fills the state from the store.
 */
#include "wallet/wallet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/game_config.h"
#include "wallet/host_entry.h"
#include "services/audio.h"
#include "services/bridge.h"
#include "services/clock.h"
#include "services/store.h"
#include "sound/sound_master.h"

namespace bw {
namespace {

// Records requests to the host instead of acting on them. Placements are kept in call order, so a
// test can compare the whole sequence and notice an extra or missing advertisement.
class RecordingBridge final : public HostBridge {
 public:
  void payment(const std::string& code, int quantity, int handle) override {
    payments.push_back(code + " " + std::to_string(quantity) + " " + std::to_string(handle));
  }
  void showAds(int placement) override { ads.push_back(placement); }
  void startFeedback(int) override {}
  std::vector<std::string> payments;
  std::vector<int> ads;
};

// Remembers which keys each write call carried, so a test can see what is saved together.
class BatchRecordingStore final : public KeyValueStore {
 public:
  std::int64_t getInt(const std::string& key, std::int64_t defaultValue) override {
    return values.getInt(key, defaultValue);
  }
  // A single write is recorded as a batch of one key. Saving two keys by two calls therefore gives
  // two records, which the one-write test tells apart from one setInts call.
  void setInt(const std::string& key, std::int64_t value) override {
    values.setInt(key, value);
    writes.push_back({key});
  }
  // Adds one record per call, with the keys in the order the caller passed them; comparisons
  // against a record depend on that order.
  void setInts(std::span<const Entry> entries) override {
    std::vector<std::string> keys;
    for (const auto& [key, value] : entries) {
      values.setInt(key, value);
      keys.push_back(key);
    }
    writes.push_back(keys);
  }
  MemoryStore values;
  std::vector<std::vector<std::string>> writes;
};

class WalletTest : public ::testing::Test {
 protected:
  void SetUp() override {
    State::USER_DATA = {};
    SoundMaster::reset();
    setStore(&store_);
    setClock(&clock_);
    setAudio(&audio_);
    clearPendingVideoReward();
  }
  // The services are members of the fixture and are destroyed after this runs, so the global
  // pointers to them must be cleared here.
  void TearDown() override {
    setStore(nullptr);
    setClock(nullptr);
    setAudio(nullptr);
    setBridge(nullptr);
    clearPendingVideoReward();
    State::USER_DATA = {};
    SoundMaster::reset();
  }
  // Puts the same numbers in memory and in the store. Cases that expect no change can then check
  // both places, whether or not the call under test writes anything.
  void setWallet(long long hearts, long long periodStart) {
    State::USER_DATA.heart = hearts;
    State::USER_DATA.last_heart_time = periodStart;
    store_.setInt("userheart", hearts);
    store_.setInt("last_heart_time", periodStart);
  }

  MemoryStore store_;
  ManualClock clock_{1'000'000};
  RecordingAudio audio_;
};

TEST_F(WalletTest, AnEmptyStoreGivesNoCoinsFiveHeartsAndNoRecovery) {
  console::Capture capture;
  readWallet();
  EXPECT_EQ(State::USER_DATA.coin, 0);
  EXPECT_EQ(State::USER_DATA.heart, 5);
  EXPECT_EQ(State::USER_DATA.last_heart_time, 0);
  EXPECT_TRUE(capture.contains("heart: 5"));
  EXPECT_TRUE(capture.contains("last heart recover time: 0"));

  // Five hearts need no recovery, so the 0 that means no period was recorded becomes -1, no period
  // running, in the store as well.
  updateHeartNumByCurrentTime();
  EXPECT_EQ(State::USER_DATA.heart, 5);
  EXPECT_EQ(State::USER_DATA.last_heart_time, -1);
  EXPECT_EQ(store_.getInt("last_heart_time", 0), -1);
}

TEST_F(WalletTest, NegativeCountsInTheStoreReadAsZero) {
  store_.setInt("usercoins", -40);
  store_.setInt("userheart", -2);
  store_.setInt("last_heart_time", 1234);
  readWallet();
  EXPECT_EQ(State::USER_DATA.coin, 0);
  EXPECT_EQ(State::USER_DATA.heart, 0);
  EXPECT_EQ(State::USER_DATA.last_heart_time, 1234);
}

// Stored counts and levels beyond what the game can reach (another program wrote them,
// or the file was edited) are read as the nearer end with a line, so no later addition
// can overflow and no absurd volume is used and written back.
TEST_F(WalletTest, StoredValuesOutOfRangeAreReportedAndBounded) {
  struct Case {
    const char* key;
    std::int64_t stored;
    const char* line;
  };
  const Case cases[] = {
      {"usercoins", std::numeric_limits<std::int64_t>::max(),
       "store: \"usercoins\" is 9223372036854775807, outside 0..999999999; 999999999 is used"},
      {"userheart", std::numeric_limits<std::int64_t>::max(), "outside 0..999; 999 is used"},
      {"last_heart_time", std::numeric_limits<std::int64_t>::min(), "outside -1..253402300799; -1 is used"},
      {"music", 1'000'000'000'000'000'000, "store: \"music\" is 1000000000000000000, outside 0..100; 100 is used"},
      {"fx", -5, "store: \"fx\" is -5, outside 0..100; 0 is used"},
  };
  for (const Case& c : cases) {
    // Each row starts from an empty store and reset sound levels, so only the key under test can
    // be out of range.
    store_ = MemoryStore();
    SoundMaster::reset();
    store_.setInt(c.key, c.stored);
    console::Capture capture;
    readWallet();
    SoundMaster::initSoundLevels();
    EXPECT_TRUE(capture.containsSubstring(c.line)) << c.key;
  }
  // These checks rely on "fx" being the last row: its -5 was raised to 0, and that state is still
  // in place here.
  EXPECT_EQ(SoundMaster::effectVolume(), 0);
  EXPECT_EQ(store_.getInt("fx", -1), 0);  // written back within range

  // The largest stored coin count plus a reward video, and hearts pushed past the end.
  store_ = MemoryStore();
  // The count is read as 999999999, so the reward of 500 has to be cut off at MAX_COINS. No
  // callback is waiting, which is why the reward goes to the wallet.
  store_.setInt("usercoins", std::numeric_limits<std::int64_t>::max());
  readWallet();
  rewardVideoCoin();
  EXPECT_EQ(State::USER_DATA.coin, MAX_COINS);
  changeCoinNum(std::numeric_limits<long long>::min());
  EXPECT_EQ(State::USER_DATA.coin, 0);
  // The wallet holds 5 hearts here, so a plain addition would overflow long long; the limit has to
  // be applied without computing that sum.
  changeHeartNum(std::numeric_limits<long long>::max());
  EXPECT_EQ(State::USER_DATA.heart, MAX_HEARTS);
  changeHeartNum(std::numeric_limits<long long>::min());
  EXPECT_EQ(State::USER_DATA.heart, 0);
}

TEST_F(WalletTest, HeartsComeBackForWholePeriodsOnly) {
  struct Case {
    const char* what;
    long long hearts, start, now;
    long long expectHearts, expectStart;
  };
  // Times are built from the configured period, so the table follows a change of it, as long as
  // the period stays longer than the extra 300 seconds in the first row.
  const long long P = GameConfig::heartrecoversecs;
  // In the first row 2 hearts gain one for each of two whole periods, giving 4. The start moves on
  // by exactly 2 * P, so the 300 seconds left over still count towards the next heart. In the
  // second, 3 + 4 would be 7 but stops at 5, and the start becomes -1.
  const std::vector<Case> cases = {
      {"two periods and a third of one", 2, 1000, 1000 + 2 * P + 300, 4, 1000 + 2 * P},
      {"four periods fill up to five", 3, 1000, 1000 + 4 * P, 5, -1},
      {"many periods never pass five", 1, 1000, 1000 + 40 * P + 7, 5, -1},
      {"less than a period", 4, 1000, 1000 + P - 1, 4, 1000},
      {"no period recorded", 2, 0, 1000 + 9 * P, 2, 0},
      {"no period running", 2, -1, 1000 + 9 * P, 2, -1},
      {"five or more: nothing runs", 6, 1000, 1000 + 9 * P, 6, -1},
      {"clock set back: nothing taken, period restarts now", 2, 5000, 4000, 2, 4000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setWallet(c.hearts, c.start);
    clock_.set(c.now);
    updateHeartNumByCurrentTime();
    EXPECT_EQ(State::USER_DATA.heart, c.expectHearts);
    // The default of -9 is no row's expected value, so a missing key fails instead of passing by
    // chance.
    EXPECT_EQ(store_.getInt("userheart", -9), c.expectHearts);
    EXPECT_EQ(State::USER_DATA.last_heart_time, c.expectStart);
    EXPECT_EQ(store_.getInt("last_heart_time", -9), c.expectStart);
  }
}

TEST_F(WalletTest, ClockSetBackThenForwardCountsFromTheRestart) {
  setWallet(2, 5000);
  clock_.set(4000);
  updateHeartNumByCurrentTime();
  // One whole period after the restart at 4000 gives one heart. Had the start stayed at 5000, only
  // the period less 1000 seconds would have passed and the count would still be 2.
  clock_.set(4000 + GameConfig::heartrecoversecs);
  updateHeartNumByCurrentTime();
  EXPECT_EQ(State::USER_DATA.heart, 3);
}

TEST_F(WalletTest, ChangingHeartsRestartsThePeriodBelowFiveAndStopsItOtherwise) {
  struct Case {
    long long hearts, delta, expectHearts;
    bool periodRuns;
  };
  const std::vector<Case> cases = {
      {5, 1, 6, false},  // a bought heart above the ceiling
      {4, 1, 5, false},
      {1, -1, 0, true},  // a lost game with the last heart
      {0, -1, 0, true},  // never below zero
      {3, -1, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hearts) + " + " + std::to_string(c.delta));
    setWallet(c.hearts, 777);
    changeHeartNum(c.delta);
    // The old start of 777 must not survive in any row: below five hearts the period begins again
    // at the current time, even when the count was already 0, and otherwise it is -1.
    const long long start = c.periodRuns ? clock_.nowSeconds() : -1;
    EXPECT_EQ(State::USER_DATA.heart, c.expectHearts);
    EXPECT_EQ(store_.getInt("userheart", -9), c.expectHearts);
    EXPECT_EQ(State::USER_DATA.last_heart_time, start);
    EXPECT_EQ(store_.getInt("last_heart_time", -9), start);
  }
}

TEST_F(WalletTest, CoinChangesAreStoredAndPlayTheCoinEffectUnlessMuted) {
  changeCoinNum(800);
  changeCoinNum(-300);
  EXPECT_EQ(State::USER_DATA.coin, 500);
  EXPECT_EQ(store_.getInt("usercoins", 0), 500);
  EXPECT_EQ(audio_.effects(), (std::vector<std::string>{"fx/add_coins.mp3", "fx/add_coins.mp3"}));

  // Muting drops only the sound: the count still goes from 500 to 600 in the store, while the list
  // of effects stays at two.
  SoundMaster::setEffectVolume(0);
  changeCoinNum(100);
  EXPECT_EQ(store_.getInt("usercoins", 0), 600);
  EXPECT_EQ(audio_.effects().size(), 2u);
}

TEST_F(WalletTest, RewardVideoGoesToTheWaitingCallbackOnceThenToTheWallet) {
  std::vector<long long> received;
  setPendingVideoReward([&](const Value& amount) { received.push_back(amount.asInt()); });
  rewardVideoCoin();
  EXPECT_EQ(received, (std::vector<long long>{500}));
  // The callback received the 500 in place of the wallet, so the coins are not credited twice.
  EXPECT_EQ(State::USER_DATA.coin, 0);
  EXPECT_FALSE(hasPendingVideoReward());

  rewardVideoCoin();
  EXPECT_EQ(received.size(), 1u);
  EXPECT_EQ(State::USER_DATA.coin, 500);
  EXPECT_EQ(store_.getInt("usercoins", 0), 500);
}

TEST_F(WalletTest, AdvertisementsNeedABridgeAndStopAfterAPurchase) {
  checkShowAds(AdPlacement::GAME_START);  // no bridge: nothing, and no crash

  RecordingBridge host;
  setBridge(&host);
  checkShowAds(AdPlacement::GAME_START);
  checkShowAds(AdPlacement::GAME_END);
  store_.setInt("ADS_REMOVE", 1);
  checkShowAds(AdPlacement::SCREEN_START);
  // Two entries for three calls with a bridge: the one made after ADS_REMOVE was set to 1 never
  // reached the host.
  EXPECT_EQ(host.ads, (std::vector<int>{9, 1}));
}

TEST_F(WalletTest, APurchaseCompletedTwiceCreditsOnce) {
  int credited = 0;
  int seenHandle = 0;
  const int handle = registerPaymentCallback([&](const Value& h) {
    ++credited;
    seenHandle = static_cast<int>(h.asInt());
    changeCoinNum(1000);
  });
  const int other = registerPaymentCallback([] {});
  EXPECT_NE(handle, other);
  EXPECT_TRUE(isPaymentPending(handle));

  console::Capture capture;
  completePayment(handle);
  // The first completion uses up the handle, so this one must only print a line. The callback adds
  // 1000 coins, and a second run would show as 2000.
  completePayment(handle);
  completePayment(12345);
  EXPECT_EQ(credited, 1);
  EXPECT_EQ(seenHandle, handle);
  EXPECT_EQ(State::USER_DATA.coin, 1000);
  EXPECT_FALSE(isPaymentPending(handle));
  EXPECT_TRUE(isPaymentPending(other));
  EXPECT_TRUE(capture.containsSubstring("already completed purchase " + std::to_string(handle)));
  EXPECT_TRUE(capture.containsSubstring("purchase 12345"));
  // The fixture does not clear purchases, so the second one is completed here rather than left
  // pending for later tests.
  completePayment(other);
}

TEST_F(WalletTest, TheHostSetsTheStoreChannel) {
  const std::string before = GameConfig::channel();
  setGameChannel("xiaomi");
  EXPECT_EQ(GameConfig::channel(), "xiaomi");
  // The channel is global and TearDown leaves it alone, so the test puts the earlier value back
  // itself.
  setGameChannel(before);
}

TEST_F(WalletTest, HeartCountAndRecoveryPeriodAreSavedInOneWrite) {
  // A crash between two separate writes could leave hearts below 5 with no period
  // running; every change of the count therefore saves both keys together.
  BatchRecordingStore recording;
  setStore(&recording);
  const std::vector<std::string> pair = {"last_heart_time", "userheart"};

  State::USER_DATA.heart = 5;
  changeHeartNum(-1);
  ASSERT_EQ(recording.writes.size(), 1u);
  EXPECT_EQ(recording.writes.back(), pair);
  EXPECT_EQ(recording.values.getInt("userheart", 0), 4);
  EXPECT_EQ(recording.values.getInt("last_heart_time", 0), clock_.nowSeconds());

  // One period brings 4 hearts to 5, which also ends recovery. The new count and the -1 must
  // arrive together as the second write.
  clock_.advance(GameConfig::heartrecoversecs);
  updateHeartNumByCurrentTime();
  ASSERT_EQ(recording.writes.size(), 2u);
  EXPECT_EQ(recording.writes.back(), pair);
  EXPECT_EQ(recording.values.getInt("userheart", 0), 5);
  EXPECT_EQ(recording.values.getInt("last_heart_time", 0), -1);
  // The recording store is local to this test, so the global pointer must leave it before it goes
  // out of scope.
  setStore(&store_);
}

}  // namespace
}  // namespace bw
