#pragma once
// The economy and the store: charm prices and freezes, the heart price, the store channel
// and the coin-shop tiers of every channel, the language. Everything here is constant
// except the channel (set by the host) and the language.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bw::GameConfig {

inline constexpr int episodeRewardsecs = 7200;  // an episode's star chest comes back after this
inline constexpr int heartrecoversecs = 900;     // one heart comes back in this many seconds

// A charm: its key (used by the charm buttons and the "charm_use_<key>" store key), its
// price in coins and how long it cannot be used again after use, in seconds.
struct Charm {
  std::string_view key;
  int price;
  int frozenSeconds;
};
inline constexpr std::array<Charm, 4> charms = {{
    {"blackhole", 1000, 5},
    {"harmmer", 800, 5},
    {"frozentime", 1000, 10},
    {"extracards", 800, 20},
}};
inline constexpr int heartPrice = 1500;

// Price in coins of a charm key or of "heart"; nothing for an unknown key.
std::optional<int> price(std::string_view key);
// Freeze after use of a charm, in seconds; nothing for an unknown key.
std::optional<int> charmfrozen(std::string_view key);

// One coin-shop item: coins credited, the price shown, and the code passed to the host's
// payment call unchanged.
struct ProductTier {
  long long coin;
  double price;
  std::string_view productCode;
};

// The channels with a coin shop, each with its four tiers in shop order. "free" has none.
inline constexpr std::array<std::string_view, 5> shopChannels = {"paypal", "cy", "xiaomi", "mm", "yz"};

// Every channel the host may set: the shop channels, and "free", where nothing is sold.
inline constexpr std::array<std::string_view, 6> channels = {"paypal", "cy", "xiaomi", "mm", "yz", "free"};

// The four tiers of a channel, or an empty span for "free" and for channels without a shop.
std::span<const ProductTier> productCodes(std::string_view channel);

// The store channel of this run: "paypal" unless the host sets another.
const std::string& channel();
void setChannel(std::string value);

// The string table to load: one of the languages with tables ("en", "zh-CN", "de" ...).
const std::string& language();
void setLanguage(std::string value);

}  // namespace bw::GameConfig
