#pragma once
// The world map: the screen between the title and a level. Episodes of ten level buttons
// lie side by side on a horizontal scroll view; the player sees each level's stars, the
// star totals, the hearts with the countdown to the next one, and the coins, starts an
// open level (with at least one heart), buys a heart or coins, and collects the daily
// reward and the episodes' star chests (rewards.cpp). The buy-heart dialog and the coin
// button live in world_map_shop.cpp.
//
// Everything shown is rebuilt from the store at every start (each level's stars and
// whether it is open come from the progress module); the scroll offset survives in
// saved::kMapOffsetX / kMapOffsetY. What the end of a level handed over (a new best's
// stars, a level opened, a heart to offer) is taken at the start and plays once.
//
// For desktop players: the mouse wheel, Page Up/Down and Home/End scroll the map; the
// arrows and Tab move the focus ring over the open level buttons and the top buttons (the
// map scrolls to keep it in sight) and Enter presses the one it is on; the first key puts
// it on the newest open level.
#include <memory>
#include <string>
#include <vector>

#include "core/support.h"
#include "display/button.h"
#include "display/label.h"
#include "display/node.h"
#include "display/scroll_view.h"
#include "display/sprite_object.h"
#include "screens/episode_view.h"
#include "kit/focus_ring.h"
#include "kit/screen.h"
#include "progress/hand_over.h"

namespace bw {

class LevelList;

class WorldMap : public Screen {
 public:
  // Episode geometry in the scrolling content.
  static constexpr double EPISODE_WIDTH = 1136;
  static constexpr double VIEW_HEIGHT = 564;
  static constexpr int LEVELS_PER_EPISODE = 10;

  // `levels` is the level list whose records the buttons play; null: the shipped list.
  explicit WorldMap(const LevelList* levels = nullptr);
  ~WorldMap() override;

  // Sets the coin label to runningCoin rounded down (every coin count-up's onUpdate).
  void updateCoin();
  // Sets the heart label; the countdown shows only while a heart period runs below 5.
  void updateNumbers();

  // Rewards (rewards.cpp).
  void checkDailyReward();
  void openDailyReward(int least, int most, const std::string& tip = {});
  void randomReward(int episode, long long amount);

  // Shop (world_map_shop.cpp): the buy-heart dialog (its text, or the standard offer when
  // empty) and what the coin button does on the current store channel.
  void doBuyHeart(const std::string& text = {});
  void openBuyGold();

  // The coin callback of a reward video or a purchase: credits the coins and lets the map
  // on screen, if any, count its label up. Safe to run after the map that made it is gone.
  static Handler coinCallback();

  // The map between its start and its stop, or null.
  static WorldMap* shown();

  // Number of episodes (ten buttons each) for the level list.
  int episodeCount() const { return episodeCount_; }
  // The number shown by the coin label while it counts.
  double runningCoin() const { return coins_->get("runningCoin"); }
  const ScrollViewPtr& scrollView() const { return scrollView_; }
  ButtonFocus* keyboardFocus() const { return focus_.get(); }

  bool onKey(GameKey key) override;
  bool onWheel(double notches) override;
  void onLanguageChanged() override;

 protected:
  void build() override;
  void onTick(long long frameIndex) override;
  // Forever while nothing of onTick's would change; with the countdown running, the ticks
  // before its next whole second.
  std::int64_t idleTicks() const override;
  void onStop() override;
  bool onBack() override;

 private:
  struct Episode {
    EpisodeView view;
    int starTotal = 0;
    bool dressed = false;  // its scenery and trail are in (once it came near the screen)
    std::weak_ptr<SpriteObject> chest;  // its star chest while one waits to be collected
  };

  const LevelList& levels() const;
  void buildEpisode(int episode);
  void setUpLevelButton(const ButtonPtr& button, int level);
  void onLevelButton(int level);
  void buildControls();
  void showCountdown();
  // Shows only the episodes near the view, so a frame draws two or three of them, and
  // dresses each the first time it comes near; a chest far from the view is hidden and
  // still. With `apply` false, only tells whether anything would change.
  bool cullEpisodes(bool apply = true);
  // The scroll offset and the chests given when the episodes last stood as they should: a
  // map at rest looks at them again only once it scrolls or a chest is given.
  double culledAt_ = -1e300;
  long long chestsGiven_ = 0, culledChests_ = -1;
  bool cullingChanges() const { return const_cast<WorldMap*>(this)->cullEpisodes(false); }
  // Counts the coin label from `from` to the current coins over `frames`.
  void countCoinsUp(double from, int frames);
  // The reward video or purchase credited `amount`: count up when the map is live.
  void creditCoins(long long amount);
  void goToTitle();
  // The buttons the keyboard can reach, top buttons first, then the open levels.
  std::vector<ButtonPtr> focusableButtons() const;
  ButtonPtr newestOpenLevel() const;
  // Glides the map to a scroll offset (kept inside the content).
  void scrollTo(double offsetX);
  // Brings a button the ring went to into sight.
  void scrollIntoView(const ButtonPtr& button);

  const LevelList* levels_;
  progress::HandOver handOver_;  // taken at the start
  int episodeCount_ = 0;
  std::shared_ptr<NumericFields> coins_;  // "runningCoin", the tween target of the count-ups
  NodePtr worldmap_;                      // the WorldMap layout (the screen's root)
  NodePtr contentLayer_;
  ScrollViewPtr scrollView_;
  std::vector<Episode> episodes_;
  std::shared_ptr<TextNode> heartTxt_, timerTxt_, coinTxt_, starTxt_;
  NodePtr fullTxt_;  // "Full" where the countdown stands while no heart is coming
  int starTotal_ = 0;
  int countUps_ = 0;  // coin count-ups running
  NodePtr dailyPanel_;
  std::unique_ptr<ButtonFocus> focus_;
  std::shared_ptr<NumericFields> scroll_;  // "x", the tween target of a keyboard scroll
  int optionsListener_ = 0;
};

}  // namespace bw
