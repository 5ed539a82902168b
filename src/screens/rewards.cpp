// The world map's coin rewards: the daily reward, the star chests of the episodes, and the
// coin callback that reward videos and purchases credit through.
#include <string>

#include "core/console.h"
#include "services/clock.h"
#include "display/display.h"
#include "services/random.h"
#include "services/preferences.h"
#include "services/saved_keys.h"
#include "display/sprite_object.h"
#include "services/store.h"
#include "locales/strings.h"
#include "screens/map_nodes.h"
#include "screens/world_map.h"
#include "tween/easing/linear.h"
#include "tween/tween_lite.h"
#include "kit/announce.h"
#include "kit/timing.h"
#include "wallet/wallet.h"

namespace bw {

namespace {

constexpr int kDailyLeast = 200;
constexpr int kDailyMost = 1000;
constexpr int kDailyChance = 30;   // a draw from 1 to 100 above this offers the reward
constexpr double kChestTouchSize = 60;


}  // namespace

void WorldMap::checkDailyReward() {
  const long long now = saved::now();
  random().seed(static_cast<std::uint64_t>(now));
  const std::string today = clock().localDate();
  const long long collected = saved::read(saved::kDailyReward, today);
  console::log("today: " + today + " " + std::to_string(collected));
  if (collected == 0 && random().integer(1, 100) > kDailyChance) openDailyReward(kDailyLeast, kDailyMost);
}

void WorldMap::openDailyReward(int least, int most, const std::string& tip) {
  console::log("Intro:openDailyReward, begin");
  const int amount = random().integer(least, most);
  NodePtr panel = display::newSprite("DailyReward");
  panel->setAnchor(1, 0);
  textChild(panel, "main/rewardBtn/numTxt")->setString(std::to_string(amount));
  auto tipTxt = textChild(panel, "main/tip");
  if (tip.empty()) {
    tipTxt->setTextKey("DAILY_REWARD_TIP");
  } else {
    tipTxt->setString(tip);
  }
  root()->addChild(panel);
  dailyPanel_ = panel;
  panel->setAlpha(0);
  // With reduced motion it fades in where it rests instead of sliding up.
  const bool still = prefs::reducedMotion();
  panel->setPosition(800, still ? 0 : -200);
  timeline().append(TweenLite::make(panel, still ? Timing::REDUCED_FADE_FRAMES : Timing::DAILY_REWARD_SLIDE_FRAMES,
                                    {.to = {{"alpha", 1}, {"y", 0}}, .ease = Linear::easeOut}));
  announce::dialog(*panel);

  std::weak_ptr<Node> weakPanel = panel;
  panel->child<Button>("main/rewardBtn")->onTouchUpInside([this, weakPanel, amount] {
    auto shownPanel = weakPanel.lock();
    if (!shownPanel || !shownPanel->parent()) return;  // collected already
    shownPanel->removeFromParent();
    dailyPanel_.reset();
    const double before = static_cast<double>(State::USER_DATA.coin);
    changeCoinNum(amount);
    // The day of the touch, not of the opening: a panel opened before midnight and taken
    // after it counts for the new day.
    saved::write(saved::kDailyReward, clock().localDate(), 1);
    updateNumbers();
    countCoinsUp(before, Timing::COUNT_UP_FRAMES);
  });
  console::log("Intro:openDailyReward, end");
}

void WorldMap::randomReward(int episode, long long amount) {
  auto chest = display::newSpriteAs<SpriteObject>("yidongbaoxiang");
  const Size size = chest->contentSize();
  chest->setTouchArea({size.width / 2 - kChestTouchSize / 2, size.height / 2 - kChestTouchSize / 2, kChestTouchSize,
                       kChestTouchSize});
  const int x = random().integer(430, 460);
  const int y = random().integer(320, 340);
  chest->setPosition(x + (episode - 1) * EPISODE_WIDTH, y);
  contentLayer_->addChild(chest, 99);
  chest->play("normal");
  if (episode >= 1 && static_cast<std::size_t>(episode) <= episodes_.size()) episodes_[static_cast<std::size_t>(episode - 1)].chest = chest;
  ++chestsGiven_;  // shown or hidden with its episode at the next pass

  std::weak_ptr<SpriteObject> weakChest = chest;
  chest->addEventListener(
      "touch",
      [this, weakChest, episode, amount](const Event& touch) {
        if (touch.phase != TouchPhase::Ended) return;
        auto shownChest = weakChest.lock();
        if (!shownChest || !shownChest->parent()) return;
        shownChest->removeFromParent();
        const double before = static_cast<double>(State::USER_DATA.coin);
        changeCoinNum(amount);
        updateNumbers();
        countCoinsUp(before, Timing::COUNT_UP_FRAMES);
        saved::write(saved::kStarReward, episode, saved::now());
      },
      true);
}

void WorldMap::creditCoins(long long amount) {
  const double before = static_cast<double>(State::USER_DATA.coin);
  changeCoinNum(amount);
  countCoinsUp(before, Timing::PURCHASE_COUNT_UP_FRAMES);
}

Handler WorldMap::coinCallback() {
  // Holds no pointer to the map that made it: a reward that arrives after that map was
  // left is credited all the same, and counts up on the map shown then, if any.
  return Handler([](const Value& amount) {
    const auto coins = static_cast<long long>(amount.asNumber(0));
    if (WorldMap* map = shown()) {
      map->creditCoins(coins);
    } else {
      changeCoinNum(coins);
    }
  });
}

}  // namespace bw
