// The world map in-process, on the build's own layouts and art: what the result popup
// hands over plays once (a new record's stars, the opening of the next episode's first
// level), a level list that is not a multiple of ten, the dialogs and the back key, and
// leaving the map in the middle of everything leaves nothing behind.
#include "screens/world_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "app/screen_builders.h"
#include "core/console.h"
#include "core/frame_update.h"
#include "core/game_config.h"
#include "core/state_machine.h"
#include "data/level_list.h"
#include "game/game.h"
#include "progress/hand_over.h"
#include "services/assets.h"
#include "services/audio.h"
#include "services/bridges.h"
#include "services/clock.h"
#include "display/display.h"
#include "display/image_info.h"
#include "services/random.h"
#include "display/layout_loader.h"
#include "display/scene_revision.h"
#include "display/scheduler.h"
#include "display/sprite_object.h"
#include "display/stage.h"
#include "services/store.h"
#include "map_test_support.h"
#include "platform/headless/automation.h"
#include "screen_footprint.h"
#include "wallet/host_entry.h"
#include "wallet/wallet.h"
#include "screen_stage.h"
#include "kit/text_child.h"
#include "kit/timing.h"

namespace bw {
namespace {

using test_support::kMorning;
using test_support::ScreenFootprint;

// The screen before and after the map: nothing of its own.
class WorldMapScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = test_support::freshStageOnBuildAssets();
    setStore(&store_);
    setClock(&clock_);
    setAudio(&audio_);
    setBridge(&bridge_);
    GameConfig::setChannel("paypal");
    State::USER_DATA = {};
    readWallet();
    progress::forgetHandOver();
    store_.setInt("first_open", 1);
    store_.setInt("login" + clock_.localDate(), 1);
    displayScheduler().wake();
    machine_.setBuilder(GameState::INTRO, [] { return std::make_shared<test_support::EmptyScreen>("Elsewhere"); });
    machine_.setBuilder(GameState::WORLDMAP, [this] {
      auto map = std::make_shared<WorldMap>(levels_ ? &*levels_ : nullptr);
      map_ = map;
      return map;
    });
    machine_.changeState(GameState::INTRO);
    frames(3);
  }
  void TearDown() override {
    machine_.reset();
    stateMachine().reset();
    clearPendingVideoReward();
    setBridge(nullptr);
    setAudio(nullptr);
    setClock(nullptr);
    setStore(nullptr);
    display::resetStage();
    assets::setRoot(previousRoot_);
    display::forgetLayouts();
    display::forgetImageSizes();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      machine_.frame();
      engineUpdate().step(1.0 / 30);
    }
  }
  // The map, started and ticked once.
  std::shared_ptr<WorldMap> openMap() {
    machine_.changeState(GameState::WORLDMAP);
    frames(1);
    return map_.lock();
  }
  void leaveMap() {
    machine_.changeState(GameState::INTRO);
    frames(3);
  }
  // A node by its automation path (names looked for anywhere below the stage).
  NodePtr node(const std::string& path) const {
    Node* at = automation::findByPath(*display::currentStage(), path);
    NodePtr found = at ? at->shared_from_this() : nullptr;
    EXPECT_TRUE(found) << path;
    return found ? found : Node::create();
  }
  template <class T>
  std::shared_ptr<T> nodeAs(const std::string& path) const {
    auto typed = std::dynamic_pointer_cast<T>(node(path));
    EXPECT_TRUE(typed) << path << " is not of the kind asked for";
    return typed ? typed : std::make_shared<T>();
  }
  // The button of a level, found in its episode.
  ButtonPtr levelButton(const std::shared_ptr<WorldMap>& map, int level) const {
    const NodePtr& content = map->scrollView()->container();
    const NodePtr episode = content->getChildAt((level - 1) / 10);
    return episode->child<Button>("episode/btn" + std::to_string((level - 1) % 10 + 1));
  }
  void tap(const NodePtr& n) {
    const Rect box = n->nodeToWorld().apply(n->touchArea());
    display::currentStage()->tap({box.x + box.width / 2, box.y + box.height / 2});
  }
  std::size_t effects(const std::string& file) const {
    const auto played = audio_.files("playEffect");
    return static_cast<std::size_t>(std::count(played.begin(), played.end(), file));
  }

  console::Capture console_;
  std::filesystem::path previousRoot_;
  MemoryStore store_;
  ManualClock clock_{kMorning};
  RecordingAudio audio_;
  RecordingBridge bridge_;
  StateMachine machine_;
  std::optional<LevelList> levels_;
  std::weak_ptr<WorldMap> map_;
};

TEST_F(WorldMapScreen, ANewRecordsStarsShowOnceAndStopOnTheirLastFrame) {
  store_.setInt("s7", 3);
  progress::handOverNewStars(7);
  auto map = openMap();
  auto stars = levelButton(map, 7)->child<SpriteObject>("star");
  EXPECT_EQ(stars->currentSequence(), "show3");
  EXPECT_TRUE(stars->stopAtLastFrame);
  EXPECT_EQ(progress::pendingHandOver().newStars, 0);
  frames(stars->totalFrames());
  EXPECT_FALSE(stars->isPlaying());
  EXPECT_EQ(stars->currentFrame(), stars->frameIndexByLabel("show3_end")) << "the three stars stay in place";
  map.reset();
  leaveMap();

  map = openMap();
  stars = levelButton(map, 7)->child<SpriteObject>("star");
  EXPECT_EQ(stars->currentSequence(), "play3") << "the visit after shows the standing stars";
}

TEST_F(WorldMapScreen, WinningAnEpisodesLastLevelOpensTheNextEpisodesFirstButtonWithItsAnimation) {
  store_.setInt("s10", 1);
  store_.setInt("o11", 1);
  progress::handOverOpened(11);
  auto map = openMap();
  auto button = levelButton(map, 11);
  EXPECT_TRUE(button->isEnabled());
  auto unlock = std::dynamic_pointer_cast<SpriteObject>(button->findChild("levelunlock"));
  ASSERT_TRUE(unlock);
  EXPECT_EQ(unlock->currentSequence(), "play");
  EXPECT_EQ(unlock->x(), 20);
  EXPECT_EQ(unlock->y(), 56);
  EXPECT_EQ(effects("fx/unlock.mp3"), 1u);
  EXPECT_EQ(progress::pendingHandOver().opened, -1);
  frames(unlock->totalFrames() + 2);
  EXPECT_FALSE(button->findChild("levelunlock")) << "the animation takes itself away";
  map.reset();
  leaveMap();
  map = openMap();
  EXPECT_FALSE(levelButton(map, 11)->findChild("levelunlock"));
  EXPECT_EQ(effects("fx/unlock.mp3"), 1u);
}

TEST_F(WorldMapScreen, AButtonPastTheLastLevelRecordOpensButStartsNothing) {
  levels_ = LevelList(std::vector<std::optional<std::string>>(15, std::nullopt));
  installScreenBuilders();
  store_.setInt("o15", 1);
  store_.setInt("o16", 1);
  auto map = openMap();
  EXPECT_EQ(map->episodeCount(), 2);
  EXPECT_EQ(map->scrollView()->scrollContentSize().width, 2 * WorldMap::EPISODE_WIDTH);
  auto beyond = levelButton(map, 16);
  EXPECT_TRUE(beyond->isEnabled()) << "the open rule holds for it too";
  EXPECT_FALSE(levelButton(map, 17)->isEnabled());

  map->scrollView()->setContentOffset({-WorldMap::EPISODE_WIDTH, 0});
  frames(1);
  console_.clear();
  tap(beyond);
  EXPECT_EQ(effects("fx/clickFx.mp3"), 1u);
  EXPECT_FALSE(console_.containsSubstring("Tag:"));
  EXPECT_FALSE(stateMachine().pending());

  tap(levelButton(map, 15));
  EXPECT_TRUE(console_.contains("Tag: 15"));
  EXPECT_EQ(Game::curLevelIndex, 15);
  EXPECT_TRUE(stateMachine().pending()) << "the game is on its way";
}

TEST_F(WorldMapScreen, TheBackKeyCancelsTheBuyHeartDialogThenGoesBackToTheTitle) {
  auto map = openMap();
  tap(node("buyHeartBtn"));
  frames(12);
  ASSERT_EQ(map->covers().size(), 1u);
  EXPECT_TRUE(map->root()->findChild("Dialog"));
  EXPECT_TRUE(map->back());
  EXPECT_EQ(map->covers().size(), 0u);
  EXPECT_FALSE(map->root()->findChild("Dialog"));
  EXPECT_FALSE(map->root()->findChild(kTotalCoverName));
  EXPECT_EQ(effects("fx/close_panel.mp3"), 1u);
  EXPECT_EQ(State::USER_DATA.heart, 5);

  // With no dialog open the key does what the menu button does.
  installScreenBuilders();
  EXPECT_TRUE(map->back());
  EXPECT_TRUE(stateMachine().pending());
}

// The daily draw, seeded with the time of the check, offers the reward in about 70 of 100
// starts on a day not yet collected, and in none once the day is collected.
TEST_F(WorldMapScreen, TheDailyRewardIsOfferedInAboutSeventyOfAHundredChecks) {
  auto map = openMap();
  const auto offers = [&] {
    std::size_t n = 0;
    for (const auto& line : console_.lines()) n += line == "Intro:openDailyReward, begin";
    return n;
  };
  for (long long day : {0LL, 1LL}) {
    clock_.set(kMorning + day * 86400);
    store_.setInt("login" + clock_.localDate(), day);  // the second day is collected
    console_.clear();
    for (int i = 0; i < 200; ++i) {
      clock_.set(kMorning + day * 86400 + i * 97);
      map->checkDailyReward();
    }
    if (day == 0) {
      EXPECT_GE(offers(), 120u);
      EXPECT_LE(offers(), 160u);
    } else {
      EXPECT_EQ(offers(), 0u);
    }
    EXPECT_TRUE(console_.contains("today: " + clock_.localDate() + " " + std::to_string(day)));
  }
}

TEST_F(WorldMapScreen, TheCoinButtonOpensTheShopOffPaypalAndIsOffOnFree) {
  GameConfig::setChannel("mm");
  auto map = openMap();
  tap(node("buyGoldBtn"));
  frames(12);
  ASSERT_EQ(map->covers().size(), 1u);
  ASSERT_TRUE(map->root()->findChild("BuyGold"));
  tap(node("BuyGold/main/closeBtn"));
  EXPECT_EQ(map->covers().size(), 0u);
  EXPECT_FALSE(map->root()->findChild("BuyGold"));
  EXPECT_EQ(effects("fx/close_panel.mp3"), 1u);
  EXPECT_TRUE(std::none_of(bridge_.calls.begin(), bridge_.calls.end(),
                          [](const RecordingBridge::Call& c) { return c.name == "showAds" && c.value == 10; }))
      << "no video off paypal";
  map.reset();
  leaveMap();

  GameConfig::setChannel("free");
  map = openMap();
  EXPECT_FALSE(nodeAs<Button>("buyGoldBtn")->isEnabled());
  tap(node("buyGoldBtn"));
  EXPECT_EQ(map->covers().size(), 0u);
  EXPECT_FALSE(hasPendingVideoReward());
}

TEST_F(WorldMapScreen, AVideoRewardOfAMapThatWasLeftCountsUpOnTheMapShownWhenItComes) {
  auto first = openMap();
  tap(node("buyGoldBtn"));
  EXPECT_TRUE(hasPendingVideoReward());
  first.reset();
  leaveMap();
  EXPECT_TRUE(map_.expired()) << "nothing holds the map that asked";
  auto second = openMap();
  rewardVideoCoin();
  frames(3);
  EXPECT_GT(second->runningCoin(), 0);
  EXPECT_LT(second->runningCoin(), 500);
  frames(10);
  EXPECT_EQ(std::dynamic_pointer_cast<TextNode>(node("coinTxt"))->text(), "500");
  EXPECT_EQ(State::USER_DATA.coin, 500);
}

// Stored times no clock gives (a run whose clock stood after 9999 or before 1970 wrote
// them, or an edited file) are read through the same bounded reading as the clock: no
// arithmetic on them overflows (the sanitizer build would stop), a heart period that
// starts after now restarts now, hearts come back a period later, and a chest collected
// at a time out of range counts as collected long ago.
TEST_F(WorldMapScreen, StoredTimesOutOfRangeReadAsBoundedMomentsSoHeartsAndChestsComeBack) {
  struct Case {
    const char* what;
    long long periodStart, clockAt;
  };
  const Case cases[] = {
      {"a period start after the year 9999", 300'000'000'000, kMorning},
      {"the largest start, the clock at 1970", std::numeric_limits<std::int64_t>::max(), 0},
      {"the smallest start", std::numeric_limits<std::int64_t>::min(), kMorning},
      {"a start before 1970", -5, kMorning},
      {"a start an hour ahead of the clock", kMorning + 3600, kMorning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store_ = MemoryStore();
    store_.setInt("first_open", 1);
    store_.setInt("userheart", 2);
    store_.setInt("last_heart_time", c.periodStart);
    store_.setInt("s1", 1);
    store_.setInt("starreward_1", std::numeric_limits<std::int64_t>::min());
    clock_.set(c.clockAt);
    store_.setInt("login" + clock_.localDate(), 1);
    State::USER_DATA = {};
    readWallet();
    updateHeartNumByCurrentTime();
    auto map = openMap();
    if (c.clockAt == 0) {
      // A clock at 1970's first second cannot start a period (0 reads as none); one
      // second on, the map starts it.
      clock_.advance(1);
      frames(1);
    }
    const long long start = clock_.nowSeconds();
    EXPECT_EQ(State::USER_DATA.last_heart_time, start);
    EXPECT_EQ(store_.getInt("last_heart_time", 0), start);
    EXPECT_EQ(textChild(*node("buyHeartBtn"), "timerTxt")->text(), "15:00");
    // At 1970 itself no chest is two hours past even the earliest collection.
    EXPECT_EQ(automation::findByPath(*display::currentStage(), "yidongbaoxiang") != nullptr, c.clockAt > 0)
        << "the chest of episode 1";
    clock_.advance(GameConfig::heartrecoversecs);
    frames(1);
    EXPECT_EQ(State::USER_DATA.heart, 3);
    EXPECT_EQ(textChild(*node("buyHeartBtn"), "timerTxt")->text(), "15:00");
    map.reset();
    leaveMap();
  }
}

TEST_F(WorldMapScreen, LeavingTheMapInTheMiddleOfEverythingLeavesNothingBehind) {
  const ScreenFootprint before = ScreenFootprint::now();
  store_.setInt("first_open", 0);  // the opening animation of level 1 runs
  store_.setInt("login" + clock_.localDate(), 0);
  store_.setInt("s1", 2);          // a chest
  store_.setInt("usercoins", 4000);
  readWallet();
  clock_.set(kMorning + 3);  // a time whose daily draw offers the reward
  while (true) {
    MersenneRandom draw(static_cast<std::uint64_t>(clock_.nowSeconds()));
    if (draw.integer(1, 100) > 30) break;
    clock_.advance(1);
  }
  store_.setInt("login" + clock_.localDate(), 0);
  auto map = openMap();
  frames(6);
  for (const char* running : {"DailyReward", "yidongbaoxiang", "levelunlock"}) {
    EXPECT_TRUE(automation::findByPath(*display::currentStage(), running)) << running;
  }
  tap(node("rewardBtn"));  // a count-up runs
  tap(node("buyHeartBtn"));
  frames(3);
  tap(node("acceptBtn"));  // a heart is bought: another count-up
  tap(node("buyHeartBtn"));  // and the dialog is open again, mid pop-in
  map->scrollView()->setContentOffset({-300, 0});
  display::currentStage()->touchBegan({600, 200});
  display::currentStage()->touchMoved({400, 200});
  display::currentStage()->touchEnded({380, 200});  // a glide
  EXPECT_NE(ScreenFootprint::now(), before);
  map.reset();
  leaveMap();
  frames(2);
  EXPECT_EQ(ScreenFootprint::now(), before) << ScreenFootprint::now().diff(before);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// Frame by frame, what the map promised before each frame and whether the frame changed
// anything seen (the scene or the console); the wall clock moves a frame's time each frame.
struct RestRecord {
  std::vector<std::int64_t> promised;
  std::vector<bool> acted;
  std::vector<std::string> timer;
};

TEST_F(WorldMapScreen, QuietFramesArePromisedExactlyWhereNothingWouldHappen) {
  // Every level starred (every episode's chest waiting), three hearts, the heart period
  // 61 s in, half a second into the current second.
  for (int level = 1; level <= 230; ++level) store_.setInt("s" + std::to_string(level), 3);
  store_.setInt("userheart", 3);
  store_.setInt("last_heart_time", kMorning - 61);
  readWallet();
  clock_.setMillisecond(500);
  auto map = openMap();
  frames(2);
  auto timer = std::dynamic_pointer_cast<TextNode>(node("timerTxt"));
  ASSERT_TRUE(timer);
  auto chest = std::dynamic_pointer_cast<SpriteObject>(map->scrollView()->container()->getChildByName("yidongbaoxiang"));
  ASSERT_TRUE(chest);
  const double fps = 30;
  std::int64_t ms = kMorning * 1000 + 500 + 3 * 1000 / 30;
  RestRecord r;
  for (int f = 0; f < 150; ++f) {
    r.promised.push_back(std::min(machine_.quietFrames(), engineUpdate().quietFrames()));
    const auto revision = display::revision();
    const std::size_t logged = console_.lines().size();
    ms += static_cast<std::int64_t>(1000 / fps);
    clock_.set(ms / 1000);
    clock_.setMillisecond(static_cast<int>(ms % 1000));
    frames(1);
    r.acted.push_back(display::revision() != revision || console_.lines().size() != logged);
    r.timer.push_back(timer->text());
  }
  int quiet = 0, timerChanges = 0;
  for (std::size_t f = 0; f < r.promised.size(); ++f) {
    if (r.promised[f] > 0) ++quiet;
    const std::size_t end = std::min<std::size_t>(r.promised.size(), f + static_cast<std::size_t>(std::min<std::int64_t>(r.promised[f], 1000)));
    for (std::size_t g = f; g < end; ++g) EXPECT_FALSE(r.acted[g]) << "frame " << g << ", promised at " << f;
    if (end < r.promised.size() && r.promised[f] > 0) {
      EXPECT_TRUE(r.acted[end]) << "frame " << end << ", promised at " << f;
    }
    if (f > 0 && r.timer[f] != r.timer[f - 1]) {
      ++timerChanges;
      EXPECT_EQ(r.promised[f], 0) << "the countdown's new second, frame " << f;
    }
  }
  EXPECT_EQ(timerChanges, 5) << "five seconds";
  // The chest's loop at 12 frames a second leaves 18 of 30 frames quiet; the countdown
  // wakes once a second on top.
  EXPECT_GT(quiet, 75);
  EXPECT_LT(quiet, 95);

  // Collected, the chest goes and the map rests until the countdown's next second: a
  // second's frames less the one that shows it.
  const std::weak_ptr<SpriteObject> taken = chest;
  tap(chest);
  chest.reset();
  EXPECT_TRUE(taken.expired());
  frames(Timing::COUNT_UP_FRAMES + 2);
  clock_.setMillisecond(0);
  EXPECT_EQ(std::min(machine_.quietFrames(), engineUpdate().quietFrames()), 29);
  // A touch on the heart button opens its dialog: the next frame is busy at once.
  tap(node("controlbuttons/buyHeartBtn"));
  EXPECT_EQ(std::min(machine_.quietFrames(), engineUpdate().quietFrames()), 0);
}

TEST_F(WorldMapScreen, AFullMapRestsForeverBetweenTouches) {
  // Hearts full, every chest collected: nothing moves and nothing is due.
  for (int level = 1; level <= 230; ++level) store_.setInt("s" + std::to_string(level), 3);
  for (int episode = 1; episode <= 23; ++episode) store_.setInt("starreward_" + std::to_string(episode), kMorning);
  auto map = openMap();
  frames(2);
  EXPECT_EQ(std::min(machine_.quietFrames(), engineUpdate().quietFrames()), FrameUpdate::kQuietForever);
  // A scroll moves the episodes shown: busy until the glide ends, then at rest again.
  map->scrollView()->setContentOffset({-3000, 0});
  EXPECT_EQ(machine_.quietFrames(), 0) << "episodes to show";
  frames(1);
  EXPECT_EQ(std::min(machine_.quietFrames(), engineUpdate().quietFrames()), FrameUpdate::kQuietForever);
}

}  // namespace
}  // namespace bw
