/*
 * Checks the fixed tables and starting values the game relies on: the shop tiers of each channel,
 * the prices and freeze times of items, the current channel and a new player's wallet. The tables
 * are looked up by text key, and an unknown key gives an empty list or no value instead of an
 * error. The channel is shared by the whole process, so the test that changes it sets it back.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/config.h"
#include "core/game_config.h"
#include "data/state.h"
#include "wallet/wallet.h"

namespace bw {
namespace {

TEST(GameConfig, EveryShopChannelHasFourTiersAndFreeHasNone) {
  for (std::string_view channel : GameConfig::shopChannels) {
    auto tiers = GameConfig::productCodes(channel);
    // Stops the test here if the count is wrong, since the tiers are indexed below.
    ASSERT_EQ(tiers.size(), 4u) << channel;
    for (std::size_t i = 1; i < tiers.size(); ++i) {
      // Coins and price must both rise strictly from tier to tier; two equal neighbours would
      // fail.
      EXPECT_LT(tiers[i - 1].coin, tiers[i].coin) << channel;
      EXPECT_LT(tiers[i - 1].price, tiers[i].price) << channel;
    }
  }
  EXPECT_TRUE(GameConfig::productCodes("free").empty());
  EXPECT_TRUE(GameConfig::productCodes("unknown").empty());
  // Tiers are indexed from 0, so [2] is the third one.
  EXPECT_EQ(GameConfig::productCodes("yz")[2].productCode, "7,10");
  EXPECT_EQ(GameConfig::productCodes("paypal")[3].productCode, "9.99;USD;130000");
}

TEST(GameConfig, ProductTiersAreWhatTheStoresSell) {
  // Coins credited, the price shown and the code handed to the store, tier by tier. The
  // "mm" codes are checked on their own below.
  struct Tier {
    long long coin;
    double price;
    std::string_view code;
  };
  struct Case {
    std::string_view channel;
    std::array<Tier, 4> tiers;
  };
  const Case cases[] = {
      {"paypal", {{{10000, 0.99, "0.99;USD;10000"}, {33000, 2.99, "2.99;USD;33000"},
                   {60000, 4.99, "4.99;USD;60000"}, {130000, 9.99, "9.99;USD;130000"}}}},
      {"cy", {{{10000, 0.99, "0.99;USD;10000"}, {33000, 2.99, "2.99;USD;33000"},
               {60000, 4.99, "4.99;USD;60000"}, {130000, 9.99, "9.99;USD;130000"}}}},
      {"xiaomi", {{{10000, 6, "com.quorvane.brindlewick.s1"}, {33000, 18, "com.quorvane.brindlewick.s2"},
                   {60000, 30, "com.quorvane.brindlewick.s3"}, {130000, 60, "com.quorvane.brindlewick.s4"}}}},
      {"mm", {{{1500, 1, ""}, {10000, 6, ""}, {33000, 18, ""}, {60000, 30, ""}}}},
      {"yz", {{{3000, 2, "7"}, {8000, 5, "10"}, {15000, 7, "7,10"}, {25000, 10, "10,10"}}}},
  };
  for (const auto& c : cases) {
    auto tiers = GameConfig::productCodes(c.channel);
    ASSERT_EQ(tiers.size(), 4u) << c.channel;
    for (std::size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(std::string(c.channel) + " tier " + std::to_string(i + 1));
      EXPECT_EQ(tiers[i].coin, c.tiers[i].coin);
      // Prices are compared exactly, with no tolerance: 0.99 here has to be the same double as in
      // the table.
      EXPECT_EQ(tiers[i].price, c.tiers[i].price);
      if (!c.tiers[i].code.empty()) {
        EXPECT_EQ(tiers[i].productCode, c.tiers[i].code);
      }
    }
  }
}

TEST(GameConfig, MmPayCodesAreFourteenDigitsSharingTwelve) {
  auto tiers = GameConfig::productCodes("mm");
  // The first tier's leading 12 digits serve as the reference, so the test fixes what the codes
  // share without spelling it out.
  const std::string_view prefix = tiers[0].productCode.substr(0, 12);
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    std::string_view code = tiers[i].productCode;
    ASSERT_EQ(code.size(), 14u);
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string_view::npos);
    EXPECT_EQ(code.substr(0, 12), prefix);
    // The last two digits are the tier's number counted from 1: index 0 ends in 01 and index 3 in
    // 04.
    EXPECT_EQ(code.substr(12), "0" + std::to_string(i + 1));
  }
}

TEST(GameConfig, PricesAndFreezesByKey) {
  struct Case {
    std::string_view key;
    // No value is different from zero: heart has a price of 1500 but no freeze time, and an
    // unknown key has neither.
    std::optional<int> price, frozen;
  };
  const Case cases[] = {{"blackhole", 1000, 5}, {"harmmer", 800, 5},       {"frozentime", 1000, 10},
                        {"extracards", 800, 20}, {"heart", 1500, std::nullopt}, {"nothing", std::nullopt, std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(GameConfig::price(c.key), c.price) << c.key;
    EXPECT_EQ(GameConfig::charmfrozen(c.key), c.frozen) << c.key;
  }
}

TEST(GameConfig, ChannelStartsAsPaypalAndCanBeSet) {
  EXPECT_EQ(GameConfig::channel(), "paypal");
  GameConfig::setChannel("free");
  EXPECT_EQ(GameConfig::channel(), "free");
  // Set back because the channel outlives this test, and the first check above needs it to be
  // paypal when the tests run again in the same process.
  GameConfig::setChannel("paypal");
  EXPECT_EQ(GameConfig::language(), "en");
}

TEST(State, WalletStartsWithNoCoinsAndFiveHearts) {
  const State::UserData fresh;
  EXPECT_EQ(fresh.coin, 0);
  EXPECT_EQ(fresh.heart, 5);
  EXPECT_EQ(fresh.last_heart_time, 0);
  // The three score levels must rise strictly, with no two alike.
  EXPECT_LT(State::JEWEL_1_SCORE_LEVEL, State::JEWEL_2_SCORE_LEVEL);
  EXPECT_LT(State::JEWEL_2_SCORE_LEVEL, State::JEWEL_3_SCORE_LEVEL);
  // Holds the design size to a ratio of 5 to 3 without dividing; 800 x 480, for example, gives
  // 2400 on both sides.
  EXPECT_EQ(config::application.designWidth * 3, config::application.designHeight * 5);
}

}  // namespace
}  // namespace bw
