// Speech: what the game says, from the string tables, while speech is on and a voice is
// there; the options panel's speech switch without a voice; and level 1 played from the
// title back to the map with the keyboard alone, checked by the spoken lines only.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/button.h"
#include "display/label.h"
#include "front_screen_world.h"
#include "kit/announce.h"
#include "kit/options_panel.h"
#include "program_run.h"
#include "services/preferences.h"
#include "services/speech.h"
#include "services/sqlite_store.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

// The captions' capitals are the tables' to choose; the tests read past them.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

class SpeechOptions : public test_support::FrontScreenWorld {
 protected:
  void SetUp() override {
    FrontScreenWorld::SetUp();
    prefs::reset();
    startIntro();
  }
  void TearDown() override {
    setSpeech(nullptr);
    prefs::reset();
    FrontScreenWorld::TearDown();
  }
  RecordingSpeech voice_;
};

TEST_F(SpeechOptions, WithoutAVoiceTheSwitchIsDisabledAndSaysWhyAndNothingIsSaid) {
  setSpeech(nullptr);  // the built-in service: no voice
  NodePtr panel = openOptionsPanel();
  ASSERT_TRUE(panel);
  frames(12);  // popped in
  auto btn = panel->child<Button>("speech/btn");
  EXPECT_FALSE(btn->isEnabled());
  EXPECT_EQ(panel->child<Label>("speech/note")->text(), strings::replace("OPTION_SPEECH_MISSING"));
  tap(btn);
  EXPECT_FALSE(prefs::on(prefs::Switch::Speech));
  // Even set on (an old saved game), nothing goes to a voice that is not there.
  prefs::setForRun(prefs::Switch::Speech, true);
  EXPECT_FALSE(announce::speaking());
}

TEST_F(SpeechOptions, TurnedOnItSaysSoAndThenTheDialogsButtonsAndSwitches) {
  setSpeech(&voice_);
  NodePtr panel = openOptionsPanel();
  ASSERT_TRUE(panel);
  frames(12);  // popped in
  EXPECT_TRUE(voice_.lines.empty()) << "speech is off: nothing is said";
  auto btn = panel->child<Button>("speech/btn");
  ASSERT_TRUE(btn->isEnabled());
  EXPECT_EQ(panel->child<Label>("speech/note")->text(), "");
  tap(btn);
  ASSERT_TRUE(prefs::on(prefs::Switch::Speech));
  ASSERT_EQ(voice_.lines.size(), 1u);
  EXPECT_EQ(voice_.lines[0], "Speech, on");
  tap(panel->child<Button>("fourColour/btn"));
  EXPECT_EQ(voice_.lines.back(), "Four-colour suits, on");
  EXPECT_EQ(announce::buttonText(*panel->child<Button>("closeBtn")), "Close");
  EXPECT_EQ(announce::buttonText(*panel->child<Button>("language/btn")), "English");
}

class SpokenPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    static int serial = 0;
    dir_ = fs::temp_directory_path() / ("bw_speech_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    fs::create_directories(dir_);
    openStoreFile(dir_ / "store.db")->setInt("opt_speech", 1);  // as the options panel stores it
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Only what would be said aloud, in order.
  std::vector<std::string> spoken(const std::string& script, const std::string& language) {
    std::ofstream(dir_ / "run.script") << script;
    last_ = test_support::runProgram("--headless --lang " + language + " --seed 1 --store " +
                                     (dir_ / "store.db").string() + " --script " + (dir_ / "run.script").string());
    std::vector<std::string> out;
    for (const auto& line : last_.lines()) {
      if (line.rfind("say: ", 0) == 0) out.push_back(line.substr(5));
    }
    return out;
  }

  fs::path dir_;
  test_support::ProgramRun last_;
};

// The title, the map, level 1 (its help first), its two cards, the result and the map
// again, by the keyboard alone: a player who hears these lines can play it.
constexpr const char* kLevelOneByKeys = R"(wait 30
key enter
wait 10
key enter
wait 2
key enter
wait 40
key enter
wait 30
key right
wait 2
key enter
wait 2
key t
key left
wait 2
key enter
wait 200
key enter
wait 30
expect-console "WorldMap Start, end"
)";

TEST_F(SpokenPlay, LevelOnePlayedByTheKeyboardIsHeardFromTheTitleBackToTheMap) {
  // The map's daily reward comes or not by the day and the draw (its own test below).
  std::vector<std::string> lines;
  for (const auto& l : spoken(kLevelOneByKeys, "en")) {
    if (upper(l).rfind("DAILY REWARD. ", 0) != 0) lines.push_back(l);
  }
  EXPECT_EQ(last_.status, 0) << last_.output;
  const std::vector<std::string> expected = {
      "Brindlewick. Press Enter to play. Tab moves between the buttons.",
      "World map. The arrows or Tab choose a level, Enter plays it.",
      "Level 1",
      "Level. The arrows or Tab move over the open cards, Enter takes one, D deals, T tells the time, P pauses.",
      "",  // the help, checked below
      "Ace of spades, open",
      "1 of 11",
      "2:31 left",
      "10 of spades, open",
      "11 of 11",
      "Match, 200 points",
      "Level 1 cleared. Score 200. Stars: 1 of 3. Previous best 0.",
      "World map. The arrows or Tab choose a level, Enter plays it.",
  };
  ASSERT_EQ(lines.size(), expected.size()) << last_.output;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == 4) continue;
    EXPECT_EQ(lines[i], expected[i]) << "line " << i;
  }
  // The help's every point, on one line.
  EXPECT_EQ(upper(lines[4]).rfind("HOW TO PLAY. 1. MAKE COMBINATIONS", 0), 0u) << lines[4];
  EXPECT_EQ(lines[4].find('\n'), std::string::npos);
}

TEST_F(SpokenPlay, TheLinesComeFromTheTablesOfTheLanguagePlayed) {
  const auto lines = spoken(kLevelOneByKeys, "zh-CN");
  EXPECT_EQ(last_.status, 0) << last_.output;
  auto said = [&](const std::string& text) {
    for (const auto& l : lines)
      if (l == text) return true;
    return false;
  };
  EXPECT_TRUE(said("第1关")) << last_.output;
  EXPECT_TRUE(said("黑桃A，已翻开"));
  EXPECT_TRUE(said("黑桃10，已翻开"));
  EXPECT_TRUE(said("11点，目标11点"));
  EXPECT_TRUE(said("凑成11点，得200分"));
  for (const auto& l : lines) EXPECT_EQ(l.find("SPEAK_"), std::string::npos) << l;
}

// The map's daily reward is not a dialog of the cover stack, and is said as it comes too.
TEST_F(SpokenPlay, TheDailyRewardIsSaidAsItSlidesIn) {
  const auto lines = spoken("clock set 1800000000\nstart\nwait 30\nkey enter\nwait 30\n", "en");
  EXPECT_EQ(last_.status, 0) << last_.output;
  bool said = false;
  for (const auto& l : lines) said = said || (upper(l).rfind("DAILY REWARD. ", 0) == 0 && upper(l).find("COLLECT") != std::string::npos);
  EXPECT_TRUE(said) << last_.output;
}

}  // namespace
}  // namespace bw
