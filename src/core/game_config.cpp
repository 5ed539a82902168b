/*
 * Answers lookups of charm prices, freeze times and coin-shop tiers, and holds the two settings
 * that change at run time. The tier tables and the charm list are compile-time constants, so a
 * span handed out stays valid for the whole run. Names are compared exactly, and an unknown one
 * gives an empty result. The setters store whatever string they get without checking it.
 */
#include "core/game_config.h"

#include <algorithm>

namespace bw::GameConfig {
namespace {

// The pay codes the "mm" store issued for this build's four items; they share their first
// twelve digits and end in 01 to 04 in tier order.
constexpr std::string_view kMmPayCodes[4] = {"30000873952201", "30000873952202", "30000873952203",
                                             "30000873952204"};

// Each code repeats its row's price and coin count, so a change to a tier has to be made in both
// places.
constexpr ProductTier kPaypal[4] = {{10000, 0.99, "0.99;USD;10000"},
                                    {33000, 2.99, "2.99;USD;33000"},
                                    {60000, 4.99, "4.99;USD;60000"},
                                    {130000, 9.99, "9.99;USD;130000"}};
constexpr ProductTier kCy[4] = {{10000, 0.99, "0.99;USD;10000"},
                                {33000, 2.99, "2.99;USD;33000"},
                                {60000, 4.99, "4.99;USD;60000"},
                                {130000, 9.99, "9.99;USD;130000"}};
constexpr ProductTier kXiaomi[4] = {{10000, 6, "com.quorvane.brindlewick.s1"},
                                    {33000, 18, "com.quorvane.brindlewick.s2"},
                                    {60000, 30, "com.quorvane.brindlewick.s3"},
                                    {130000, 60, "com.quorvane.brindlewick.s4"}};
// This shop starts with a smaller tier, so an index alone does not name an amount: index 1 is
// 10000 coins here and 33000 in kPaypal.
constexpr ProductTier kMm[4] = {{1500, 1, kMmPayCodes[0]},
                                {10000, 6, kMmPayCodes[1]},
                                {33000, 18, kMmPayCodes[2]},
                                {60000, 30, kMmPayCodes[3]}};
constexpr ProductTier kYz[4] = {{3000, 2, "7"}, {8000, 5, "10"}, {15000, 7, "7,10"}, {25000, 10, "10,10"}};

const Charm* findCharm(std::string_view key) {
  auto it = std::find_if(charms.begin(), charms.end(), [&](const Charm& c) { return c.key == key; });
  return it == charms.end() ? nullptr : &*it;
}

// Built on first use, so code running during static initialization can already read it. A
// reference kept from channel() sees later changes.
std::string& channelSetting() {
  static std::string value = "paypal";
  return value;
}

std::string& languageSetting() {
  static std::string value = "en";
  return value;
}

}  // namespace

std::optional<int> price(std::string_view key) {
  // The heart is not in the charm list, so it is matched first; charmfrozen has no such case and
  // returns nothing for it.
  if (key == "heart") return heartPrice;
  if (const Charm* c = findCharm(key)) return c->price;
  return std::nullopt;
}

std::optional<int> charmfrozen(std::string_view key) {
  if (const Charm* c = findCharm(key)) return c->frozenSeconds;
  return std::nullopt;
}

std::span<const ProductTier> productCodes(std::string_view channel) {
  if (channel == "paypal") return kPaypal;
  if (channel == "cy") return kCy;
  if (channel == "xiaomi") return kXiaomi;
  if (channel == "mm") return kMm;
  if (channel == "yz") return kYz;
  return {};
}

const std::string& channel() { return channelSetting(); }
void setChannel(std::string value) { channelSetting() = std::move(value); }

const std::string& language() { return languageSetting(); }
void setLanguage(std::string value) { languageSetting() = std::move(value); }

}  // namespace bw::GameConfig
