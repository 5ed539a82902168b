#include "screens/world_map.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/console.h"
#include "core/frame_update.h"
#include "core/game_config.h"
#include "core/state_machine.h"
#include "data/level_list.h"
#include "game/game.h"
#include "progress/hand_over.h"
#include "progress/level_record.h"
#include "display/display.h"
#include "services/preferences.h"
#include "services/saved_keys.h"
#include "display/sprite_object.h"
#include "display/stage.h"
#include "locales/strings.h"
#include "history/daily.h"
#include "screens/episode_view.h"
#include "screens/statistics_panel.h"
#include "screens/map_nodes.h"
#include "sound/sound_master.h"
#include "tween/easing/linear.h"
#include "tween/tween_lite.h"
#include "kit/dialogs.h"
#include "kit/text_child.h"
#include "kit/timing.h"
#include "wallet/wallet.h"

namespace bw {

namespace {

WorldMap* shownMap = nullptr;

// Episodes this far beyond either edge of the screen stay drawn, so one that scrolls in
// is there before it shows.
constexpr double kCullMargin = 200;
// The keyboard's scrolling: a notch of the wheel, a page (Page Up/Down), and how far from
// the screen's edges a focused button is kept.
constexpr double kWheelStep = 160;
constexpr double kPageStep = 640;
constexpr double kFocusMargin = 120;

}  // namespace

WorldMap::WorldMap(const LevelList* levels)
    : Screen("WorldMap", "WorldMap"), levels_(levels), coins_(std::make_shared<NumericFields>()) {
  coins_->setProperty("runningCoin", 0);
  // The map's bounce follows reduced motion at once.
  optionsListener_ = prefs::listen([this](prefs::Switch which) {
    if (which == prefs::Switch::ReducedMotion && scrollView_) scrollView_->setBounceable(!prefs::reducedMotion());
  });
}

WorldMap::~WorldMap() {
  prefs::unlisten(optionsListener_);
  if (shownMap == this) shownMap = nullptr;
}

WorldMap* WorldMap::shown() { return shownMap; }

const LevelList& WorldMap::levels() const { return levels_ ? *levels_ : Game::shippedLevels(); }

void WorldMap::build() {
  console::log("WorldMap Start, begin");
  updateHeartNumByCurrentTime();
  // What the end of a level left to show, taken now so that it plays once, even when it
  // names no button on this map (a level past the last episode).
  handOver_ = progress::takeHandOver(store());
  worldmap_ = root();

  const int records = std::max(0, levels().size());
  episodeCount_ = std::max(1, (records + LEVELS_PER_EPISODE - 1) / LEVELS_PER_EPISODE);

  contentLayer_ = Node::create();
  contentLayer_->setName("contentLayer");
  contentLayer_->setAnchor(0, 0);
  episodes_.clear();
  culledChests_ = -1;
  starTotal_ = 0;
  for (int e = 1; e <= episodeCount_; ++e) buildEpisode(e);

  scrollView_ = ScrollView::create({Stage::kWidth, VIEW_HEIGHT}, contentLayer_);
  scrollView_->setName("scrollView");
  scrollView_->setDirection(ScrollDirection::Horizontal);
  scrollView_->setPosition(0, -100);
  scrollView_->setBounceable(!prefs::reducedMotion());
  scrollView_->setScrollContentSize({EPISODE_WIDTH * episodeCount_, VIEW_HEIGHT});
  worldmap_->getChildByName("map")->addChild(scrollView_);

  const long long cofX = saved::read(saved::kMapOffsetX);
  const long long cofY = saved::read(saved::kMapOffsetY);
  // The scroll view keeps the offset inside the content, however far off the stored one is.
  if (cofX != 0 || cofY != 0) scrollView_->setContentOffset({static_cast<double>(cofX), static_cast<double>(cofY)});

  buildControls();
  scroll_ = std::make_shared<NumericFields>(std::initializer_list<std::pair<const std::string, double>>{{"x", 0}});
  focus_ = std::make_unique<ButtonFocus>([this] { return focusableButtons(); }, [this] { return newestOpenLevel(); },
                                         ButtonFocus::Options{.hiddenToo = true, .enterPressesMain = false});
  focus_->onFocus = [this](const ButtonPtr& button) { scrollIntoView(button); };
  shownMap = this;
  cullEpisodes();
  show();

  checkDailyReward();
  checkShowAds(AdPlacement::SCREEN_START);
  // A level given up with no heart left to play it again: a heart is offered at once.
  if (handOver_.offerHeart) {
    doBuyHeart(strings::replace("BUY_HEART_NO_LIVES", {GameConfig::heartPrice}));
  }
  console::log("WorldMap Start, end");
}

void WorldMap::buildEpisode(int episode) {
  EpisodeView view = makeEpisode(episode);
  const NodePtr& ep = view.episode;
  episodes_.push_back({view, 0, false, {}});
  int& episodeStars = episodes_.back().starTotal;
  for (int i = 1; i <= LEVELS_PER_EPISODE; ++i) {
    const int level = LEVELS_PER_EPISODE * (episode - 1) + i;
    auto button = ep->child<Button>("btn" + std::to_string(i));
    const progress::LevelState state = progress::levelState(store(), level);
    const int stars = state.stars;
    auto txt = textChild(button, "txt");
    if (!state.open) {
      txt->setVisible(false);
      button->setEnabled(false);
    } else {
      button->setEnabled(true);
      txt->setString(std::to_string(level));
      txt->setHorizontalAlignment(TextAlign::Center);
      txt->setDimensions(40, 20);
      txt->setPosition(22, 20);
      button->setTag(level);
      button->onTouchUpInside([this](Button& b) { onLevelButton(b.tag()); });
    }
    starTotal_ += stars;
    episodeStars += stars;

    auto star = button->child<SpriteObject>("star");
    if (stars == 0) {
      star->setVisible(false);
    } else if (handOver_.newStars == level) {
      star->stopAtLastFrame = true;
      star->play("show" + std::to_string(stars));
    } else {
      star->play("play" + std::to_string(stars));
    }

    if (handOver_.opened == level) {
      auto unlock = display::newSpriteAs<SpriteObject>("levelunlock");
      unlock->setPosition(20, 56);
      unlock->destroyWhileFinished = true;
      button->addChild(unlock);
      unlock->play("play");
      SoundMaster::playInFxChannel(SoundMaster::FX_UNLOCK);
    }
  }

  if (const int total = episodeStars; total > 0) {
    // A time out of range reads as collected long ago; one "in the future" (the clock went
    // back) as collected now, so the chest returns one period from now instead of never.
    const long long now = saved::now();
    const saved::Moment collected = saved::readMoment(saved::kStarReward, episode, now);
    if (collected.future) saved::write(saved::kStarReward, episode, now);
    if (now - collected.seconds >= GameConfig::episodeRewardsecs) randomReward(episode, total * 10LL);
  }

  view.root->setPosition((episode - 1) * EPISODE_WIDTH, 0);
  contentLayer_->addChild(view.root);
}

void WorldMap::onLevelButton(int level) {
  SoundMaster::playInFxChannel(SoundMaster::CLICK);
  if (!levels().contains(level)) return;  // a button past the last level record
  console::log("heart: " + std::to_string(State::USER_DATA.heart));
  if (State::USER_DATA.heart > 0) {
    SoundMaster::playGameMusic();
    console::log("Tag: " + std::to_string(level));
    progress::chooseLevel(level);
    changeState(GameState::GAME);
  } else {
    doBuyHeart(strings::replace("BUY_HEART_NO_LIVES", {GameConfig::heartPrice}));
  }
}

void WorldMap::buildControls() {
  auto& wallet = State::USER_DATA;
  auto heartBtn = worldmap_->child<Button>("controlbuttons/buyHeartBtn");
  heartBtn->onTouchUpInside([this] { doBuyHeart(); });
  heartTxt_ = textChild(heartBtn, "heartTxt");
  timerTxt_ = textChild(heartBtn, "timerTxt");
  fullTxt_ = heartBtn->findChild("fullTxt");
  heartTxt_->setString(std::to_string(wallet.heart));
  if (wallet.heart >= MAX_RECOVERED_HEARTS) {
    timerTxt_->setVisible(false);
    if (fullTxt_) fullTxt_->setVisible(true);
    wallet.last_heart_time = -1;
  } else {
    // The start was read, bounded, by updateHeartNumByCurrentTime at the map's start.
    startHeartPeriodIfNoneRuns();
  }
  showCountdown();

  auto goldBtn = worldmap_->child<Button>("controlbuttons/buyGoldBtn");
  if (GameConfig::channel() == "free") {
    goldBtn->setEnabled(false);
  } else {
    goldBtn->onTouchUpInside([this] { openBuyGold(); });
  }
  coinTxt_ = textChild(goldBtn, "coinTxt");
  coins_->setProperty("runningCoin", static_cast<double>(wallet.coin));
  updateCoin();

  auto starBtn = worldmap_->child<Button>("controlbuttons/starBtn");
  starTxt_ = textChild(starBtn, "starTxt");
  starTxt_->setString(std::to_string(starTotal_));

  addSettingPanel(worldmap_->getChildByName("mask"), worldmap_->child<Button>("settingBtn"), timeline());

  worldmap_->child<Button>("menuBtn")->onTouchUpInside([this] {
    SoundMaster::playInFxChannel(SoundMaster::CLICK);
    goToTitle();
  });
  worldmap_->child<Button>("statsBtn")->onTouchUpInside([] {
    SoundMaster::playInFxChannel(SoundMaster::CLICK);
    openStatistics();
  });
  // Today's daily deal, on the local date as the button is pressed; no heart needed.
  worldmap_->child<Button>("dailyBtn")->onTouchUpInside([] {
    SoundMaster::playInFxChannel(SoundMaster::CLICK);
    const std::string date = history::formatDate(history::today());
    console::log("WorldMap: the daily deal of " + date);
    progress::chooseDaily(date);
    SoundMaster::playGameMusic();
    changeState(GameState::GAME);
  });
}

void WorldMap::goToTitle() { changeState(GameState::INTRO); }

std::vector<ButtonPtr> WorldMap::focusableButtons() const {
  std::vector<ButtonPtr> out;
  if (!worldmap_) return out;
  for (const char* name : {"controlbuttons/buyHeartBtn", "controlbuttons/buyGoldBtn", "settingBtn", "menuBtn", "statsBtn", "dailyBtn"}) {
    if (auto b = std::dynamic_pointer_cast<Button>(worldmap_->findChild(name))) out.push_back(b);
  }
  auto settingBtn = std::dynamic_pointer_cast<Button>(worldmap_->findChild("settingBtn"));
  for (const ButtonPtr& b : settingPanelButtons(worldmap_->findChild("mask"), settingBtn)) out.push_back(b);
  if (dailyPanel_ && dailyPanel_->parent()) {
    if (auto b = std::dynamic_pointer_cast<Button>(dailyPanel_->findChild("main/rewardBtn"))) out.push_back(b);
  }
  for (const Episode& ep : episodes_) {
    for (int i = 1; i <= LEVELS_PER_EPISODE; ++i) {
      auto b = std::dynamic_pointer_cast<Button>(ep.view.episode->findChild("btn" + std::to_string(i)));
      if (b && b->isEnabled() && levels().contains(b->tag())) out.push_back(b);
    }
  }
  return out;
}

ButtonPtr WorldMap::newestOpenLevel() const {
  ButtonPtr newest;
  for (const ButtonPtr& b : focusableButtons()) {
    if (b->tag() > 0 && (!newest || b->tag() > newest->tag())) newest = b;
  }
  return newest;
}

void WorldMap::scrollTo(double offsetX) {
  if (!scrollView_) return;
  const double target = std::clamp(offsetX, scrollView_->minContentOffset().x, scrollView_->maxContentOffset().x);
  TweenLite::killTweensOf(scroll_);
  scroll_->setProperty("x", scrollView_->contentOffset().x);
  std::weak_ptr<ScrollView> view = scrollView_;
  std::weak_ptr<NumericFields> fields = scroll_;
  timeline().append(TweenLite::make(scroll_, Timing::MAP_KEY_SCROLL_FRAMES,
                                    {.to = {{"x", target}}, .ease = Linear::easeOut, .onUpdate = Handler([view, fields] {
                                       auto v = view.lock();
                                       auto f = fields.lock();
                                       if (v && f) v->setContentOffset({f->get("x"), v->contentOffset().y});
                                     })}));
}

void WorldMap::scrollIntoView(const ButtonPtr& button) {
  if (!scrollView_ || !button || !contentLayer_) return;
  // Only the level buttons scroll; the top bar stays where it is.
  bool inContent = false;
  for (const Node* n = button->parent(); n && !inContent; n = n->parent()) inContent = n == contentLayer_.get();
  if (!inContent) return;
  const double x = stageCentreOf(*button).x;
  const double offset = scrollView_->contentOffset().x;
  if (x < kFocusMargin) scrollTo(offset + (Stage::kWidth / 2 - x));
  if (x > Stage::kWidth - kFocusMargin) scrollTo(offset - (x - Stage::kWidth / 2));
}

bool WorldMap::onKey(GameKey key) {
  if (!scrollView_ || !focus_) return false;
  const double offset = scrollView_->contentOffset().x;
  switch (key) {
    case GameKey::PageUp: scrollTo(offset + kPageStep); return true;
    case GameKey::PageDown: scrollTo(offset - kPageStep); return true;
    case GameKey::Home: scrollTo(scrollView_->maxContentOffset().x); return true;
    case GameKey::End: scrollTo(scrollView_->minContentOffset().x); return true;
    default: return focus_->handle(key);
  }
}

void WorldMap::onLanguageChanged() {
  for (std::size_t i = 0; i < episodes_.size(); ++i) {
    if (episodes_[i].view.episode) {
      textChild(episodes_[i].view.episode, "sign/title")
          ->setString(strings::replace("EPISODE_N", {static_cast<double>(i + 1)}));
    }
  }
}

bool WorldMap::onWheel(double notches) {
  if (!scrollView_) return false;
  // The wheel up (away from the player) goes back towards the first episode.
  scrollTo(scrollView_->contentOffset().x + notches * kWheelStep);
  return true;
}

bool WorldMap::onBack() {
  // The back key on the map itself does what the menu button does.
  SoundMaster::playInFxChannel(SoundMaster::CLICK);
  goToTitle();
  return true;
}

void WorldMap::updateCoin() {
  if (coinTxt_) coinTxt_->setString(std::to_string(static_cast<long long>(std::floor(runningCoin()))));
}

void WorldMap::updateNumbers() {
  const auto& wallet = State::USER_DATA;
  if (heartTxt_) heartTxt_->setString(std::to_string(wallet.heart));
  if (timerTxt_) {
    timerTxt_->setVisible(wallet.heart < MAX_RECOVERED_HEARTS && wallet.last_heart_time > 0);
    // In the countdown's place while no heart is coming: the hearts are full.
    if (fullTxt_) fullTxt_->setVisible(!timerTxt_->visible());
    showCountdown();
  }
}

void WorldMap::showCountdown() {
  const long long start = State::USER_DATA.last_heart_time;
  if (!timerTxt_ || start <= 0) return;
  const long long period = GameConfig::heartrecoversecs;
  // The start and the clock both lie within the times the game keeps: no overflow.
  const long long left = std::clamp<long long>(period - (saved::now() - start), 0, period);
  auto twoDigits = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  timerTxt_->setString(twoDigits(left / 60) + ":" + twoDigits(left % 60));
}

void WorldMap::onTick(long long /*frameIndex*/) {
  const auto& wallet = State::USER_DATA;
  // A clock that stood at 1970 while the period would have started has moved on.
  if (startHeartPeriodIfNoneRuns()) updateNumbers();
  if (wallet.last_heart_time > 0) {
    const long long elapsed = saved::now() - wallet.last_heart_time;
    // A period that ended (also more than one, after the program was suspended) adds its
    // hearts and keeps the part of a period already passed; a clock set back before the
    // period start restarts the period now. Either way no heart is lost.
    if (elapsed < 0 || elapsed >= GameConfig::heartrecoversecs) {
      updateHeartNumByCurrentTime();
      updateNumbers();
    }
  }
  showCountdown();
  // Coins that came in without a count-up (a reward video no map asked for) show at once.
  if (countUps_ == 0 && static_cast<long long>(std::floor(runningCoin())) != State::USER_DATA.coin) {
    coins_->setProperty("runningCoin", static_cast<double>(State::USER_DATA.coin));
    updateCoin();
  }
  cullEpisodes();
}

std::int64_t WorldMap::idleTicks() const {
  const auto& wallet = State::USER_DATA;
  // Coins that came in without a count-up, or episodes to show or hide: the next tick acts.
  if (countUps_ == 0 && static_cast<long long>(std::floor(runningCoin())) != wallet.coin) return 0;
  if (cullingChanges()) return 0;
  if (wallet.last_heart_time <= 0 || !timerTxt_) return FrameUpdate::kQuietForever;
  const std::int64_t now = clock().nowMilliseconds();
  const long long elapsed = clock().nowSeconds() - wallet.last_heart_time;
  if (elapsed < 0 || elapsed >= GameConfig::heartrecoversecs) return 0;  // a heart is due
  // The countdown changes when the next whole second begins; a tick comes every frame.
  const double frame = engineUpdate().lastElapsed();
  if (!(frame > 0)) return 0;
  const std::int64_t intoSecond = ((now % 1000) + 1000) % 1000;
  const double untilNext = static_cast<double>(1000 - intoSecond) / 1000.0;
  // Tick k (k = 1 the next) comes about k frames from now: those before the second's
  // change are quiet.
  return std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(untilNext / frame - 1e-9)) - 1);
}

bool WorldMap::cullEpisodes(bool apply) {
  if (!scrollView_) return false;
  const double offset = scrollView_->contentOffset().x;
  if (offset == culledAt_ && chestsGiven_ == culledChests_) return false;
  const long long chests = chestsGiven_;
  const double left = -offset - kCullMargin;
  const double right = -offset + Stage::kWidth + kCullMargin;
  bool changes = false;
  for (std::size_t i = 0; i < episodes_.size(); ++i) {
    const double x = static_cast<double>(i) * EPISODE_WIDTH;
    const bool near = x < right && x + EPISODE_WIDTH > left;
    Episode& ep = episodes_[i];
    const auto chest = ep.chest.lock();
    const bool chestChanges = chest && chest->parent() && chest->visible() != near;
    if ((near && !ep.dressed) || ep.view.root->visible() != near || chestChanges) {
      changes = true;
      if (!apply) return true;
    }
    if (near && !ep.dressed) {
      dressEpisode(ep.view, static_cast<int>(i) + 1, episodeCount_);
      ep.dressed = true;
    }
    if (ep.view.root->visible() != near) ep.view.root->setVisible(near);
    if (chestChanges) {
      // Out of sight the chest's loop would only step frames that no one sees.
      chest->setVisible(near);
      if (near) {
        chest->play("normal");
      } else {
        chest->stop();
      }
    }
  }
  // Every episode stands as it should at this offset now.
  culledAt_ = offset;
  culledChests_ = chests;
  return changes;
}

void WorldMap::onStop() {
  if (shownMap == this) shownMap = nullptr;
  if (!scrollView_) return;
  // Saved inside the content (a map left while it springs back past an end keeps the
  // end) and rounded to the nearest whole point.
  const Point lo = scrollView_->minContentOffset(), hi = scrollView_->maxContentOffset();
  const Point o = scrollView_->contentOffset();
  saved::write(saved::kMapOffsetX, std::llround(std::clamp(o.x, lo.x, hi.x)));
  saved::write(saved::kMapOffsetY, std::llround(std::clamp(o.y, lo.y, hi.y)));
}

void WorldMap::countCoinsUp(double from, int frames) {
  coins_->setProperty("runningCoin", from);
  updateCoin();
  ++countUps_;
  timeline().append(TweenLite::make(coins_, frames,
                                    {.to = {{"runningCoin", static_cast<double>(State::USER_DATA.coin)}},
                                     .onUpdate = Handler([this] { updateCoin(); }),
                                     .onComplete = Handler([this] { --countUps_; })}));
}

}  // namespace bw
