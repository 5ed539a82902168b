// The title screen and the shared dialogs driven through the real program by automation
// scripts: the logo's entrance, the start button, the settings panel and its saved sound
// levels, the help dialog from the info button, toasts, and the coin shop with a sandbox
// purchase. Saved values are read back from the program's store file afterwards.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "services/sqlite_store.h"
#include "program_run.h"

namespace bw {
namespace {

class FrontScreensProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    static int serial = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("bw_front_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the script in English on this test's saved game; `more` adds options.
  test_support::ProgramRun run(const std::string& script, const std::string& more = "") {
    std::ofstream(dir_ / "run.script") << script;
    last_ = test_support::runProgram("--headless --lang en --store " + (dir_ / "store.db").string() + " --script " +
                                     (dir_ / "run.script").string() + " " + more);
    return last_;
  }
  bool printed(const std::string& line) const {
    for (const auto& l : last_.lines())
      if (l == line) return true;
    return false;
  }
  int count(const std::string& line) const {
    int n = 0;
    for (const auto& l : last_.lines()) n += l == line;
    return n;
  }
  std::int64_t saved(const std::string& key, std::int64_t fallback = -1) const {
    return openStoreFile(dir_ / "store.db")->getInt(key, fallback);
  }
  // The values of one field of a node in the order `print` showed them.
  std::vector<std::string> field(const std::string& node, const std::string& name) const {
    std::vector<std::string> out;
    const std::regex value(" " + name + "=([^ ]+)");
    for (const auto& l : last_.lines()) {
      std::smatch m;
      if (l.rfind("node " + node + ":", 0) == 0 && std::regex_search(l, m, value)) out.push_back(m[1]);
    }
    return out;
  }

  std::filesystem::path dir_;
  test_support::ProgramRun last_;
};

TEST_F(FrontScreensProgram, TheLogoDropsInOverTwentyFramesAndTheStartButtonAsksForTheMap) {
  std::string script = "wait 1\n";
  for (int i = 0; i < 23; ++i) script += "print logoShort\nwait 1\n";
  script += R"(
expect logoShort image title_en.png
expect gameStartBtn scaleX >= 1
expect gameStartBtn scaleX <= 1.05
tap gameStartBtn
expect-console "Intro State done"
wait 2
expect-console "WorldMap Start, end"
missing gameStartBtn
)";
  run(script);
  EXPECT_EQ(last_.status, 0) << last_.output;
  const std::vector<std::string> ys = field("logoShort", "y");
  ASSERT_EQ(ys.size(), 23u);
  // Placed at 480 by the start, then 21 renders from 480 down to exactly 320.
  EXPECT_EQ(ys[0], "480");
  for (int render = 0; render <= 20; ++render) EXPECT_EQ(ys[render + 1], std::to_string(480 - 8 * render));
  EXPECT_EQ(ys[22], "320");
  EXPECT_EQ(field("logoShort", "alpha").back(), "1");
  EXPECT_TRUE(printed("bridge: showAds 2"));
}

TEST_F(FrontScreensProgram, TheSettingsPanelSlidesOnTwoQuickTapsStaysShutAndItsSwitchesAreSaved) {
  run(R"(
wait 30
expect settingBtn tag 0
expect ControlPanel y -352
tap settingBtn
wait 6
expect settingBtn tag 1
expect ControlPanel y 0
tap settingBtn
wait 6
expect settingBtn tag 0
expect ControlPanel y -352
# Two taps within five frames leave it shut.
tap settingBtn
wait 2
tap settingBtn
wait 8
expect settingBtn tag 0
expect ControlPanel y -352
tap settingBtn
wait 6
tap soundBtn
expect soundBtn/ban visible true
tap musicBtn
expect musicBtn/ban visible true
tap musicBtn
expect musicBtn/ban visible false
)");
  EXPECT_EQ(last_.status, 0) << last_.output;
  EXPECT_EQ(saved("fx"), 0);
  EXPECT_EQ(saved("music"), 100);

  // The next start restores the levels: effects off, the ban mark up from the start.
  run(R"(
wait 2
expect soundBtn/ban visible true
expect musicBtn/ban visible false
tap settingBtn
wait 6
tap soundBtn
expect soundBtn/ban visible false
)");
  EXPECT_EQ(last_.status, 0) << last_.output;
  EXPECT_EQ(saved("fx"), 100);
}

TEST_F(FrontScreensProgram, TheInfoButtonOpensTheHelpDialogAndClosingItLeavesNoCover) {
  run(R"(
wait 30
tap settingBtn
wait 6
tap infoBtn
wait 3
expect HelpDialog scaleX 1
print HelpDialog/main/txt
exists __COVER__
# Under the cover the title screen takes no touch.
tap gameStartBtn
tap HelpDialog/main/closeBtn
wait 1
missing HelpDialog
missing __COVER__
tap infoBtn
wait 3
back
missing HelpDialog
missing __COVER__
)");
  EXPECT_EQ(last_.status, 0) << last_.output;
  EXPECT_NE(last_.output.find("text=\"1. Make combinations of 2 or more cards"), std::string::npos);
  EXPECT_TRUE(printed("5. Get Free coins every day!\""));
  EXPECT_FALSE(printed("Intro State done"));
  EXPECT_EQ(count("back key: taken"), 1);
}

// Escape on the title asks before the game closes, with the shared two-button question in
// the player's language: Escape again (or its cancel) keeps the game, Enter or Space (or
// its accept) ends it. Enter with no question starts, as the start button does.
TEST_F(FrontScreensProgram, EscapeOnTheTitleAsksBeforeQuittingAndEnterStarts) {
  for (const auto& [lang, question] : {std::pair{"en", "Quit Brindlewick?"}, std::pair{"zh-CN", "要退出游戏吗？"}}) {
    run(R"(
wait 30
key escape
wait 12
exists Dialog
expect Dialog/txt text ")" + std::string(question) + R"("
expect Dialog scaleX 1
key escape
wait 2
missing Dialog
missing __COVER__
back
wait 12
tap Dialog/cancelBtn
missing Dialog
key escape
wait 12
key space
wait 1
echo not reached
)",
        std::string("--lang ") + lang);
    EXPECT_EQ(last_.status, 0) << last_.output;
    EXPECT_TRUE(printed("Intro: the player quits")) << lang;
    EXPECT_TRUE(printed("the game closes: the player quit")) << lang;
    EXPECT_FALSE(printed("not reached")) << "the script ends with the game";
    EXPECT_FALSE(printed("Intro State done"));
  }
  run("wait 30\nkey enter\nwait 2\n");
  EXPECT_TRUE(printed("Intro State done")) << last_.output;
}

TEST_F(FrontScreensProgram, ToastsOverlapAndEachGoesOnePointThreeSecondsAfterItCame) {
  run(R"(
wait 30
dialog toast "The charm is frozen, please wait..."
wait 15
dialog toast "Need more coins! cost 1000"
wait 6
expect MessageDialog/content/txt text "The charm is frozen, please wait..."
expect MessageDialog[2]/content/txt text "Need more coins! cost 1000"
expect MessageDialog y 333
missing __COVER__
# 38 frames after the first: both are there; at 39 (1.3 seconds) the first is gone.
wait 17
exists MessageDialog[2]
wait 1
missing MessageDialog[2]
expect MessageDialog/content/txt text "Need more coins! cost 1000"
wait 14
exists MessageDialog
wait 1
missing MessageDialog
)");
  EXPECT_EQ(last_.status, 0) << last_.output;
  EXPECT_EQ(count("called...."), 2);
}

TEST_F(FrontScreensProgram, TheCoinShopSellsTheChannelsTiersThroughTheSandboxOnce) {
  run(R"(
wait 30
dialog shop
wait 11
expect item1/numTxt text "1500 coins"
expect item2/numTxt text "10000 coins"
expect item3/numTxt text "33000 coins"
expect item4/numTxt text "60000 coins"
expect item1/priceTxt text $1
expect item4/priceTxt text $30
expect BuyGold/tip text "Use coins to purchase more lives and powerups! and remove the Ads automatically."
tap item2/buyBtn
wait 2
expect-console "bridge: payment 30000873952202 1 1"
expect-console "purchase successfully!!!"
call completePayment 1
call completePayment 7
exists BuyGold
back
missing BuyGold
missing __COVER__
)", "--channel mm --bridge sandbox");
  EXPECT_EQ(last_.status, 0) << last_.output;
  EXPECT_EQ(count("purchase successfully!!!"), 1);
  EXPECT_EQ(count("payment completion for unknown or already completed purchase 1; ignored"), 1);
  EXPECT_EQ(count("payment completion for unknown or already completed purchase 7; ignored"), 1);
  EXPECT_EQ(saved("usercoins"), 10000);
  EXPECT_EQ(saved("ADS_REMOVE"), 1);

  // From then on no advertisement is asked for; the more-games button still calls the host.
  run("wait 2\ntap moregameBtn\n", "--channel mm --bridge log");
  EXPECT_EQ(last_.status, 0) << last_.output;
  EXPECT_FALSE(printed("bridge: showAds 2"));
  EXPECT_TRUE(printed("bridge: showAds 8"));
}

}  // namespace
}  // namespace bw
