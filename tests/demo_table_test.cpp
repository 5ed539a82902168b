// The demonstration table: in-process it keeps the screen contract (what it puts on the
// stage and registers with the engine goes again when it is left). The title screen now
// holds the start slot; the demonstration comes back as the game screen's own mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/demo_table_screen.h"
#include "cards/card_ids.h"
#include "core/console.h"
#include "core/frame_update.h"
#include "host/assets.h"
#include "host/display.h"
#include "host/scheduler.h"
#include "host/image_info.h"
#include "host/sprite.h"
#include "host/stage.h"
#include "screen_footprint.h"
#include "temp_assets.h"

namespace bw {
namespace {

bool startsWith(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }

class DemoTableScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = assets::root();
    assets::setRoot(std::filesystem::path(BW_BUILD_DIR) / "assets");
    display::resetStage();
  }
  void TearDown() override {
    assets::setRoot(previous_);
    display::resetStage();
  }
  std::filesystem::path previous_;
  console::Capture quiet_;
};

TEST_F(DemoTableScreenTest, DealsTheBoardAsCardViewsAndLeavesNothingBehind) {
  displayScheduler().wake();
  const std::size_t callbacks = engineUpdate().size();
  const test_support::ScreenFootprint before = test_support::ScreenFootprint::now();
  {
    DemoTableScreen screen{GameData{}};
    screen.start();
    ASSERT_TRUE(screen.root());
    EXPECT_TRUE(display::currentStage()->contains(screen.root()));
    EXPECT_EQ(screen.level(), 1);
    EXPECT_GT(engineUpdate().size(), callbacks);  // its timeline

    // Play on, as the program does (the engine's update runs the tweens), until the third
    // level, the first large one (27 slots), has dealt its formation.
    const NodePtr cards = screen.root()->findChild("cards");
    ASSERT_TRUE(cards);
    long long frame = 0;
    auto step = [&] {
      screen.tick(frame++);
      engineUpdate().step(1.0 / 30);
    };
    while (frame < 6000 && !(screen.level() == 3 && cards->childCount() >= 20)) step();
    // The board stands still while the tweens finish: the deal of 27 cards, one every 2
    // frames, and the fading of whatever left the table.
    for (int i = 0; i < 90; ++i) engineUpdate().step(1.0 / 30);
    EXPECT_EQ(screen.level(), 3);
    // One view per card on the board: the 27 slots and the two hand places at most.
    EXPECT_GE(cards->childCount(), 10u);
    EXPECT_LE(cards->childCount(), 29u);
    std::set<std::string> names;
    for (const NodePtr& card : cards->children()) {
      EXPECT_TRUE(startsWith(card->name(), "card")) << card->name();
      EXPECT_DOUBLE_EQ(card->alpha(), 1.0) << card->name();
      names.insert(card->name());
    }
    EXPECT_EQ(names.size(), cards->childCount());
    EXPECT_TRUE(quiet_.containsSubstring("DemoTableScreen:level 1 won, score "));

    EXPECT_TRUE(screen.stop());
    EXPECT_EQ(engineUpdate().size(), callbacks);
    screen.tick(frame++);  // a tick after the stop changes nothing and does not crash
    screen.destroy();
    EXPECT_EQ(display::currentStage()->childCount(), 0u);
    for (int i = 0; i < 2; ++i) engineUpdate().step(1.0 / 30);
    EXPECT_EQ(test_support::ScreenFootprint::now(), before) << test_support::ScreenFootprint::now().diff(before);
  }
  // Dropped without stop or destroy (a state machine reset): the same clean-up.
  {
    DemoTableScreen screen{GameData{}};
    screen.start();
    for (long long f = 0; f < 40; ++f) {
      screen.tick(f);
      engineUpdate().step(1.0 / 30);
    }
  }
  EXPECT_EQ(engineUpdate().size(), callbacks);
  EXPECT_EQ(display::currentStage()->childCount(), 0u);
}

TEST_F(DemoTableScreenTest, WithoutTheArtItSaysSoAndPlaysNothing) {
  testing::TempAssets empty;
  DemoTableScreen screen{GameData{}};
  screen.start();
  EXPECT_TRUE(quiet_.containsSubstring("DemoTableScreen: the table art is missing"));
  EXPECT_EQ(screen.level(), 0);
  for (long long f = 0; f < 10; ++f) screen.tick(f);
  EXPECT_TRUE(display::currentStage()->contains(screen.root()));
  EXPECT_FALSE(quiet_.containsSubstring("no image named"));
  EXPECT_TRUE(screen.stop());
  screen.destroy();
  EXPECT_EQ(display::currentStage()->childCount(), 0u);
}

}  // namespace
}  // namespace bw
