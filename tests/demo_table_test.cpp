// The demonstration table that holds the start slot: the real program plays levels on it
// headless and draws it by software; in-process it keeps the screen contract (what it puts
// on the stage and registers with the engine goes again when it is left).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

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
#include "platform/sdl/screenshot.h"
#include "program_run.h"
#include "screen_footprint.h"
#include "surface_pixels.h"
#include "temp_assets.h"

namespace bw {
namespace {

using test_support::at;
using test_support::differing;
using test_support::Px;

bool startsWith(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }

// Index of the first line from `from` on that starts with the prefix, or -1.
int findLine(const std::vector<std::string>& lines, const std::string& prefix, int from = 0) {
  for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
    if (startsWith(lines[static_cast<std::size_t>(i)], prefix)) return i;
  return -1;
}

TEST(DemoTableProgram, PlaysTheFirstLevelsWithMatchesInTheRealProgram) {
  // Level 1 is the two-card lesson; by frame 900 level 2 is dealt and well under way.
  const auto run = test_support::runProgram("--headless --frames 900");
  ASSERT_EQ(run.status, 0) << run.output;
  const auto lines = run.lines();

  const int started = findLine(lines, "DemoTableScreen:start");
  const int level1 = findLine(lines, "DemoTableScreen:level 1", started);
  const int match1 = findLine(lines, "DemoTableScreen:match ", level1);
  const int won1 = findLine(lines, "DemoTableScreen:level 1 won, score ", match1);
  const int level2 = findLine(lines, "DemoTableScreen:level 2", won1);
  const int match2 = findLine(lines, "DemoTableScreen:match ", level2);
  ASSERT_GE(started, 0) << run.output;
  EXPECT_GT(level1, started);
  EXPECT_GT(match1, level1) << run.output;
  EXPECT_GT(won1, match1) << run.output;
  EXPECT_GT(level2, won1) << run.output;
  EXPECT_GT(match2, level2) << run.output;
  // The rules scored the match before the table took its cards off.
  const int scored = findLine(lines, "increaseScore to score=", level2);
  EXPECT_GE(scored, 0);
  EXPECT_LT(scored, match2);

  // Every match of level 2 names real cards of the deck, at least two of them, and the
  // score grows.
  int level3 = findLine(lines, "DemoTableScreen:level 3", level2);
  if (level3 < 0) level3 = static_cast<int>(lines.size());
  int previousScore = 0;
  for (int i = std::max(level2, 0); i < level3; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    if (!startsWith(line, "DemoTableScreen:match ")) continue;
    const std::string rest = line.substr(std::string("DemoTableScreen:match ").size());
    const std::size_t comma = rest.find(", score ");
    ASSERT_NE(comma, std::string::npos) << line;
    const std::vector<int> ids = cardIds::parse(rest.substr(0, comma));
    EXPECT_GE(ids.size(), 2u) << line;
    for (int id : ids) EXPECT_TRUE(id >= 1 && id <= 52) << line;
    const int score = std::stoi(rest.substr(comma + 8));
    EXPECT_GT(score, previousScore) << line;
    previousScore = score;
  }
}

TEST(DemoTableProgram, TheScreenshotShowsTheTableTheCardsTheDeckAndTheTitle) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bw_demo_shot_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string shotPath = (dir / "demo.png").string();
  const auto run = test_support::runShell("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(BW_BINARY) +
                                          " --headless --frames 25 --screenshot " + shotPath);
  ASSERT_EQ(run.status, 0) << run.output;
  SDL_Surface* loaded = IMG_Load(shotPath.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  sdl::SurfacePtr shot(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
  SDL_FreeSurface(loaded);
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->w, 800);
  ASSERT_EQ(shot->h, 480);

  // The bare table, drawn by the same renderer from the same art.
  const std::filesystem::path previous = assets::root();
  assets::setRoot(std::filesystem::path(BW_BUILD_DIR) / "assets");
  Stage bareStage;
  auto table = Sprite::create("bg_table.png");
  table->setPosition(400, 240);
  bareStage.addChild(table);
  std::string error;
  const sdl::SurfacePtr bare = sdl::renderToSurface(bareStage, 800, 480, &error);
  assets::setRoot(previous);
  ASSERT_TRUE(bare) << error;

  // The felt shows untouched right of the formation, above the title.
  const Rect strip{716, 150, 84, 320};
  EXPECT_LT(differing(shot.get(), bare.get(), strip), 100);
  const Px felt = at(shot.get(), 760, 300);
  EXPECT_GT(felt.g, felt.r + 30);
  // At frame 25 the first level's two cards (its whole fixed deck) lie in the formation:
  // bright ivory faces.
  int bright = 0;
  for (Rect r : {Rect{90, 140, 620, 340}})
    for (int y = static_cast<int>(r.y); y < r.top(); ++y)
      for (int x = static_cast<int>(r.x); x < r.right(); ++x) {
        const Px p = at(shot.get(), x, y);
        bright += std::min({p.r, p.g, p.b}) > 215;
      }
  EXPECT_GT(bright, 8000);
  // The empty deck's base, the title logo and the score panel are drawn over the felt.
  EXPECT_GT(differing(shot.get(), bare.get(), Rect{280, 10, 74, 126}, 8), 4000);
  EXPECT_GT(differing(shot.get(), bare.get(), Rect{560, 40, 216, 80}), 4000);
  EXPECT_GT(differing(shot.get(), bare.get(), Rect{20, 20, 236, 100}), 8000);
}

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
