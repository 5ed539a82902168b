// The player's options: kept under their own keys, read back at start-up, the command
// line winning for its run; the language list read from the string tables; and the
// options panel played in the real program, its choices surviving a restart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "locales/available.h"
#include "locales/strings.h"
#include "program_run.h"
#include "services/preferences.h"
#include "services/saved_keys.h"
#include "services/sqlite_store.h"
#include "services/store.h"
#include "temp_assets.h"

namespace bw {
namespace {

class Preferences : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs::reset();
    setStore(&store_);
  }
  void TearDown() override {
    prefs::reset();
    setStore(nullptr);
  }
  MemoryStore store_;
};

TEST_F(Preferences, AChoiceIsStoredAndToldAndAStartReadsItBack) {
  int told = 0;
  prefs::listen([&](prefs::Switch which) { told += which == prefs::Switch::FourColour; });
  prefs::set(prefs::Switch::FourColour, true);
  prefs::set(prefs::Switch::FourColour, true);  // no change: not told again
  EXPECT_EQ(told, 1);
  EXPECT_EQ(saved::read(store_, saved::kOptFourColour), 1);

  prefs::reset();
  EXPECT_FALSE(prefs::on(prefs::Switch::FourColour));
  prefs::readStored(store_);
  EXPECT_TRUE(prefs::on(prefs::Switch::FourColour));
  EXPECT_FALSE(prefs::on(prefs::Switch::ReducedMotion));
}

TEST_F(Preferences, TheCommandLineWinsForItsRunAndIsNotStored) {
  saved::write(store_, saved::kOptFullscreen, 0);
  prefs::setForRun(prefs::Switch::Fullscreen, true);
  prefs::readStored(store_);
  EXPECT_TRUE(prefs::on(prefs::Switch::Fullscreen));
  EXPECT_EQ(saved::read(store_, saved::kOptFullscreen), 0);
  // A choice made in the panel during that run is the player's, and is kept.
  prefs::set(prefs::Switch::Fullscreen, false);
  EXPECT_FALSE(prefs::on(prefs::Switch::Fullscreen));
  EXPECT_EQ(saved::read(store_, saved::kOptFullscreen), 0);
}

TEST_F(Preferences, ALanguageCodeIsStoredAsItsLettersAndBadNumbersReadAsNone) {
  for (const char* code : {"en", "zh-CN", "pt-BR", "ja", "abcdefg"}) {
    const std::int64_t packed = prefs::packLanguage(code);
    EXPECT_GT(packed, 0) << code;
    EXPECT_EQ(prefs::unpackLanguage(packed), std::optional<std::string>(code));
  }
  EXPECT_EQ(prefs::packLanguage("en"), 'e' + 'n' * 256);
  EXPECT_EQ(prefs::packLanguage(""), 0);
  EXPECT_EQ(prefs::packLanguage("abcdefgh"), 0);  // too long for the key's range
  EXPECT_EQ(prefs::packLanguage("e n"), 0);
  for (std::int64_t bad : {std::int64_t{0}, std::int64_t{-5}, std::int64_t{1}, std::int64_t{0x0a65}}) {
    EXPECT_FALSE(prefs::unpackLanguage(bad)) << bad;
  }
  prefs::storeLanguage("zh-CN");
  EXPECT_EQ(prefs::chosenLanguage(), std::optional<std::string>("zh-CN"));
  // A stored number past the key's range is read within it, and is no language.
  store_.setInt("opt_language", -7);
  EXPECT_FALSE(prefs::chosenLanguage());
}

TEST(AvailableLanguages, AreTheFoldersWithATableNamedByTheTableItself) {
  testing::TempAssets assets;
  assets.write("locales/en/ui.json", R"({"LANGUAGE_NAME": "English"})");
  assets.write("locales/zh-CN/ui.json", R"({"LANGUAGE_NAME": "简体中文"})");
  assets.write("locales/xx/ui.json", R"({"OK": "ok"})");  // no name: its code stands in
  assets.write("locales/broken/ui.json", "not json");
  assets.write("locales/empty/language.json", "{}");  // no ui.json: not a language
  const auto all = strings::availableLanguages();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].code, "broken");
  EXPECT_EQ(all[0].name, "broken");
  EXPECT_EQ(all[1].code, "en");
  EXPECT_EQ(all[1].name, "English");
  EXPECT_EQ(all[2].name, "xx");
  EXPECT_EQ(all[3].name, "简体中文");
  EXPECT_TRUE(strings::hasTables("xx"));
  EXPECT_FALSE(strings::hasTables("empty"));
}

// The shipped tables each name their language, so the panel never shows a bare code.
TEST(AvailableLanguages, EveryShippedTableNamesItsLanguage) {
  const std::filesystem::path locales = std::filesystem::path(BW_SOURCE_DIR) / "assets" / "locales";
  int tables = 0;
  for (const auto& entry : std::filesystem::directory_iterator(locales)) {
    std::ifstream in(entry.path() / "ui.json");
    std::stringstream text;
    text << in.rdbuf();
    std::map<std::string, std::string, std::less<>> table;
    ASSERT_TRUE(strings::parseTable(text.str(), table, nullptr)) << entry.path();
    EXPECT_TRUE(table.count("LANGUAGE_NAME")) << entry.path();
    ++tables;
  }
  EXPECT_GE(tables, 2);
}

class OptionsProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    static int serial = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("bw_options_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The environment asks for English, so only a stored choice or --lang can say otherwise.
  test_support::ProgramRun run(const std::string& script, const std::string& more = "") {
    std::ofstream(dir_ / "run.script") << script;
    return test_support::runShell("LANGUAGE= LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8 " + std::string(BW_BINARY) +
                                  " --headless --store " + (dir_ / "store.db").string() + " --script " +
                                  (dir_ / "run.script").string() + " " + more);
  }
  std::int64_t saved(const std::string& key) const { return openStoreFile(dir_ / "store.db")->getInt(key, -1); }

  static std::string text(const std::string& language, const std::string& key) {
    std::ifstream in(std::filesystem::path(BW_SOURCE_DIR) / "assets" / "locales" / language / "ui.json");
    std::stringstream all;
    all << in.rdbuf();
    std::map<std::string, std::string, std::less<>> table;
    strings::parseTable(all.str(), table, nullptr);
    return table[key];
  }

  std::filesystem::path dir_;
};

constexpr const char* kOpenOptions = "wait 30\ntap settingBtn\nwait 8\ntap optionsBtn\nwait 12\n";

TEST_F(OptionsProgram, TheLanguageSwitchesAtOnceAndTheChoicesOutliveARestart) {
  auto first = run(std::string(kOpenOptions) + R"(
expect OptionsPanel/title text OPTIONS
expect OptionsPanel/fullscreen/btn image dialog/switch_off.png
tap OptionsPanel/fullscreen/btn
expect OptionsPanel/fullscreen/btn image dialog/switch_on.png
tap OptionsPanel/language/btn
expect-console "language "
)");
  ASSERT_EQ(first.status, 0) << first.output;
  // The language after English in the tables' order; the panel's labels show it at once.
  std::string chosen;
  for (const auto& line : first.lines()) {
    if (line.rfind("language ", 0) == 0) chosen = line.substr(9);
  }
  ASSERT_FALSE(chosen.empty());
  ASSERT_NE(chosen, "en");
  EXPECT_EQ(saved("opt_language"), prefs::packLanguage(chosen));
  EXPECT_EQ(saved("opt_fullscreen"), 1);

  const std::string title = text(chosen, "OPTIONS");
  const std::string name = text(chosen, "LANGUAGE_NAME");
  ASSERT_FALSE(title.empty());
  auto again = run(std::string(kOpenOptions) + "expect OptionsPanel/title text \"" + title +
                   "\"\nexpect OptionsPanel/language/btn/txt text \"" + name +
                   "\"\nexpect OptionsPanel/fullscreen/btn image dialog/switch_on.png\n");
  EXPECT_EQ(again.status, 0) << again.output;

  // --lang wins for its run, and the stored choice stays.
  auto told = run(std::string(kOpenOptions) + "expect OptionsPanel/title text OPTIONS\n", "--lang en");
  EXPECT_EQ(told.status, 0) << told.output;
  EXPECT_EQ(saved("opt_language"), prefs::packLanguage(chosen));
}

// The first Tab shows the ring on the close button, the next ones go down the rows.
TEST_F(OptionsProgram, TheKeyboardReachesEveryShownRowAndEscapeCloses) {
  auto r = run(std::string(kOpenOptions) + R"(
key tab
key tab
key enter
expect-console "language "
key tab
key enter
expect-console "option four-colour on"
key tab
key enter
expect-console "option reduced-motion on"
key tab
key enter
expect-console "option speech on"
expect-console "say: "
key tab
key enter
expect-console "option fullscreen on"
expect-console "say: "
back
wait 1
missing OptionsPanel
)", "--lang en");
  EXPECT_EQ(r.status, 0) << r.output;
}

// Choosing options in the middle of a level costs no time: the clock stands while the
// panel is open and runs on once it is closed.
TEST_F(OptionsProgram, TheClockOfALevelInPlayStandsWhileThePanelIsOpen) {
  auto r = run(R"(wait 150
tap settingBtn
wait 8
tap optionsBtn
wait 1
game
wait 90
game
expect-console "GameView: held while a dialog is open"
back
wait 1
expect-console "GameView: play goes on"
wait 60
game
expect-game input true
)", "--lang en --level 5 --seed 3");
  ASSERT_EQ(r.status, 0) << r.output;
  std::vector<long> ticks;
  const std::regex left(" ticksLeft=([0-9]+) ");
  for (const auto& line : r.lines()) {
    std::smatch m;
    if (line.rfind("game: ", 0) == 0 && std::regex_search(line, m, left)) ticks.push_back(std::stol(m[1]));
  }
  ASSERT_EQ(ticks.size(), 3u) << r.output;
  EXPECT_EQ(ticks[1], ticks[0]) << "the clock ran behind the panel";
  EXPECT_LT(ticks[2], ticks[1]) << "the clock did not run on";
}

}  // namespace
}  // namespace bw
