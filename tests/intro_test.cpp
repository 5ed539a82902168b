// The title screen in the process: its start in order (music, logo, start button, the
// advertisement), the logo's drop over exactly 21 renders, the start button's pop-in,
// idle and request for the map, the host buttons, and a second start that begins afresh
// and, left mid-animation with its dialogs open, leaves nothing behind.
#include "screens/intro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "front_screen_world.h"
#include "display/button.h"
#include "display/sprite.h"
#include "screen_footprint.h"
#include "kit/dialogs.h"
#include "wallet/wallet.h"

namespace bw {
namespace {

using test_support::FrontScreenWorld;
using test_support::ScreenFootprint;

class IntroScreen : public FrontScreenWorld {
 protected:
  int linesWith(const std::string& text) const {
    const auto& lines = console_.lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l == text; }));
  }
};

TEST_F(IntroScreen, StartsWithTheIntroTuneTheLocalisedLogoAndAnAdvertisement) {
  Intro& intro = startIntro();
  const auto& lines = console_.lines();
  const auto begin = std::find(lines.begin(), lines.end(), "Intro Start, begin");
  const auto end = std::find(lines.begin(), lines.end(), "Intro Start, end");
  ASSERT_NE(begin, lines.end());
  EXPECT_LT(begin, end);
  EXPECT_EQ(audio_.music(), std::vector<std::string>{SoundMaster::TRACK_INTRO});
  EXPECT_EQ(bridge_.calls, (std::vector<RecordingBridge::Call>{{"showAds", "", AdPlacement::SCREEN_START, 0}}));
  ASSERT_TRUE(intro.intro_screen());
  EXPECT_TRUE(intro.root()->isOnStage());
  EXPECT_EQ(intro.intro_screen()->child<Sprite>("logoShort")->texture(), "title_en.png");
  EXPECT_DOUBLE_EQ(intro.intro_screen()->child<Button>("gameStartBtn")->scaleX(), 0.0);
  EXPECT_EQ(intro.intro_screen()->child<Button>("settingBtn")->tag(), 0);
  EXPECT_EQ(Screen::current(), &intro);
}

TEST_F(IntroScreen, InChineseTheLogoIsTheChineseTitle) {
  strings::load(strings::kChinese);
  EXPECT_EQ(startIntro().intro_screen()->child<Sprite>("logoShort")->texture(), "title.png");
}

TEST_F(IntroScreen, WithAdvertisementsRemovedOnlyTheMoreGamesButtonCallsTheHost) {
  store_.setInt("ADS_REMOVE", 1);
  Intro& intro = startIntro();
  EXPECT_TRUE(bridge_.calls.empty()) << "advertisement 2 is suppressed";
  tap(intro.intro_screen()->getChildByName("feedbackBtn"));
  tap(intro.intro_screen()->getChildByName("moregameBtn"));
  EXPECT_EQ(bridge_.calls, (std::vector<RecordingBridge::Call>{{"startFeedback", "", 1, 0},
                                                                 {"showAds", "", AdPlacement::MORE_GAMES, 0}}));
  EXPECT_EQ(effects(), (std::vector<std::string>{"fx/clickFx.mp3", "fx/clickFx.mp3"}));
}

// Without a host the feedback form and the more-games page lead nowhere: the buttons are
// not shown (their nodes stay, hidden), and a tap where they stand presses nothing.
TEST_F(IntroScreen, WithoutAHostBridgeTheHostButtonsAreNotShown) {
  setBridge(nullptr);
  Intro& intro = startIntro();
  for (const char* name : {"feedbackBtn", "moregameBtn"}) {
    NodePtr button = intro.intro_screen()->getChildByName(name);
    ASSERT_TRUE(button) << name;
    EXPECT_FALSE(button->visible()) << name;
    tap(button);
  }
  EXPECT_TRUE(bridge_.calls.empty());
  EXPECT_TRUE(effects().empty());
}

TEST_F(IntroScreen, TheLogoDropsEightPointsAFrameOverTwentyOneRendersAndThenStays) {
  Intro& intro = startIntro();
  auto logo = intro.intro_screen()->child<Sprite>("logoShort");
  // Placed by the start; the screen's timeline renders from the next frame on, the first
  // render at the start values.
  EXPECT_DOUBLE_EQ(logo->y(), 480);
  EXPECT_DOUBLE_EQ(logo->alpha(), 0);
  std::vector<double> ys, alphas;
  for (int i = 0; i < 24; ++i) {
    frames(1);
    ys.push_back(logo->y());
    alphas.push_back(logo->alpha());
  }
  for (int render = 0; render <= 20; ++render) {
    EXPECT_DOUBLE_EQ(ys[render], 480 - 8.0 * render) << "render " << render;
    EXPECT_NEAR(alphas[render], render / 20.0, 1e-9) << "render " << render;
  }
  EXPECT_DOUBLE_EQ(ys[20], 320) << "exactly 320 at the 21st render";
  EXPECT_DOUBLE_EQ(ys[23], 320);
  EXPECT_DOUBLE_EQ(alphas[23], 1);
  EXPECT_DOUBLE_EQ(logo->x(), 400);
}

TEST_F(IntroScreen, TheStartButtonPopsInIdlesAndAsksForTheMap) {
  Intro& intro = startIntro();
  auto start = intro.intro_screen()->child<Button>("gameStartBtn");
  frames(10);
  EXPECT_DOUBLE_EQ(start->scaleX(), 0) << "it waits for the logo";
  frames(14);
  EXPECT_NEAR(start->scaleX(), 1.0, 0.06);
  // Idling: the scale breathes between 1 and 1.05 for good.
  double low = 2, high = 0;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    low = std::min(low, start->scaleX());
    high = std::max(high, start->scaleX());
  }
  EXPECT_GE(low, 1.0 - 1e-9);
  EXPECT_LE(high, 1.05 + 1e-9);
  EXPECT_GT(high - low, 0.03);

  // The button asks the application's state machine for the map.
  stateMachine().reset();
  tap(start);
  EXPECT_EQ(effects(), std::vector<std::string>{"fx/clickFx.mp3"});
  EXPECT_EQ(audio_.music().back(), SoundMaster::TRACK_GAME);
  EXPECT_EQ(linesWith("Intro State done"), 1);
  stateMachine().reset();
}

TEST_F(IntroScreen, ComingBackStartsAfreshAndLeavingMidAnimationLeavesNothingBehind) {
  // The footprint of the program with the next screen on show.
  machine_.changeState(GameState::WORLDMAP);
  frames(3);
  const ScreenFootprint before = ScreenFootprint::now();

  Intro& first = startIntro();
  frames(30);
  // Every dialog of the screen running: the settings panel sliding, the help dialog
  // scaling in, a toast on its way down, the start button idling.
  tap(first.intro_screen()->getChildByName("settingBtn"));
  frames(6);
  tap(named("infoBtn"));
  showMessageDialog("on its way");
  frames(1);
  ASSERT_TRUE(named("HelpDialog"));

  // The intro again (the map's menu button): it starts afresh.
  machine_.changeState(GameState::INTRO);
  frames(1);
  Intro& second = *intro_;
  ASSERT_NE(&second, &first);
  EXPECT_EQ(audio_.music(), (std::vector<std::string>{SoundMaster::TRACK_INTRO, SoundMaster::TRACK_INTRO}));
  EXPECT_EQ(second.frameIndex(), 0);
  EXPECT_FALSE(named("HelpDialog")) << "the help dialog went with its screen";
  EXPECT_FALSE(named(kTotalCoverName));
  EXPECT_DOUBLE_EQ(second.intro_screen()->child<Sprite>("logoShort")->y(), 480);
  EXPECT_EQ(second.intro_screen()->child<Button>("settingBtn")->tag(), 0);
  frames(2);
  EXPECT_EQ(second.frameIndex(), 2);

  // Left mid-entrance; the toast finishes over the next screen and goes by itself.
  machine_.changeState(GameState::WORLDMAP);
  frames(3);
  EXPECT_TRUE(named("MessageDialog"));
  frames(40);
  EXPECT_FALSE(named("MessageDialog"));
  EXPECT_EQ(ScreenFootprint::now(), before) << ScreenFootprint::now().diff(before);
}

}  // namespace
}  // namespace bw
