// The end of a level and the charms in the real program, driven by automation scripts: a
// won first level with its records, stars and the world map after it; the star thresholds;
// a lost game that records nothing; a level whose next level is open already; each charm's
// price, effect, freeze and thaw; too few coins on "free" and on a shop channel; the
// covers, two charms in one frame and a purchase while the charms' coin shop is open; and
// the whole loop from the title screen through a won level and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "map_test_support.h"

namespace bw {
namespace {

namespace fs = std::filesystem;
using test_support::dateOf;
using test_support::kMorning;
using test_support::MapRunFolder;
using test_support::ProgramRun;
using test_support::scriptPassed;

using Keys = std::vector<std::pair<std::string, long long>>;

// Saved keys that keep the level 1 help, the map's first-visit animation and the daily
// reward out of a test; more keys are added to them.
Keys played(Keys more = {}) {
  Keys keys = {{"tipshow", 1}, {"first_open", 1}, {"login" + dateOf(kMorning), 1}};
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// The clock at kMorning, then the program starts.
const std::string kStart = "clock set " + std::to_string(kMorning) + "\nstart\n";

// Runs level `level` (seed 5) with the script on the folder's saved game.
ProgramRun runLevel(const MapRunFolder& folder, int level, const std::string& script, const std::string& more = "") {
  static int serial = 0;
  const fs::path file = folder.storePath().parent_path() / ("level_script" + std::to_string(++serial) + ".txt");
  std::ofstream(file) << kStart << script;
  return test_support::runProgram("--headless --level " + std::to_string(level) + " --seed 5 --store " +
                                  folder.storePath().string() + " --script " + file.string() + " " + more);
}

// How often a console line containing the text was printed (the script's own lines, echoed
// as "> ...", do not count).
std::size_t countLines(const ProgramRun& run, const std::string& text) {
  const auto lines = run.lines();
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.rfind("> ", 0) != 0 && l.find(text) != std::string::npos;
  }));
}

// The fields of the `game` lines the run printed, in order.
std::vector<std::map<std::string, std::string>> gameStates(const ProgramRun& run) {
  std::vector<std::map<std::string, std::string>> states;
  for (const std::string& line : run.lines()) {
    if (line.rfind("game: ", 0) != 0) continue;
    std::map<std::string, std::string> fields;
    std::istringstream words(line.substr(6));
    for (std::string word; words >> word;) {
      const auto eq = word.find('=');
      if (eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
    }
    states.push_back(std::move(fields));
  }
  return states;
}

// Level 1's two cards make 11: tapping both wins it with 200 points.
const std::string kWinLevelOne = "wait 60\ntap card1/hit\nwait 2\ntap card2/hit\nwait 200\n";

TEST(ResultPopupProgram, AWonFirstLevelRecordsItsBestItsStarAndTheNextLevelAndTheMapShowsThem) {
  MapRunFolder folder;
  folder.save(played());
  const auto run = runLevel(folder, 1,
                            kWinLevelOne +
                                "expect-console \"ResultPopup: new best score of level 1 saved\"\n"
                                "expect-console \"ResultPopup: level 2 opened\"\n"
                                "expect-console \"ResultPopup: level 1 won, score 200, stars 1, best before 0\"\n"
                                "expect-game result won\n"
                                "expect-sound signSwoosh 1\n"
                                "expect PopupResult shown true\n"
                                "expect COVER shown true\n"
                                "expect result image levelcomplete.png\n"
                                "expect result/title text \"LEVEL 1 CLEARED\"\n"
                                "expect scorePanel/scoreTxt text 200\n"
                                "expect scorePanel/highscoreTxt text 0\n"
                                "expect scorePanel/breakdownTxt text \"Cards 200  ·  Time bonus 0  ·  Clearance bonus 0\"\n"
                                "expect star1 visible true\n"
                                "expect star1 sequence play\n"
                                "expect star2 visible false\n"
                                "expect star3 visible false\n"
                                "expect-sound star_1 1\n"
                                "expect-sound star_2 0\n"
                                "tap nextlevelBtn\n"
                                "wait 2\n"
                                "expect-console \"WorldMap Start, begin\"\n"
                                "missing PopupResult\n"
                                "expect btn1/star sequence show1\n"
                                "expect btn2 enabled true\n"
                                "exists btn2/levelunlock\n"
                                "expect btn3 enabled false\n"
                                "expect starTxt text 1\n");
  EXPECT_TRUE(scriptPassed(run));
  EXPECT_EQ(folder.saved("h1"), 200);
  EXPECT_EQ(folder.saved("s1"), 1);
  EXPECT_EQ(folder.saved("o2"), 1);
  EXPECT_EQ(folder.saved("last_unlock_level"), 2);
  EXPECT_EQ(folder.saved("userheart", 5), 5);  // a win costs no heart
}

TEST(ResultPopupProgram, TheStarThresholdsAndTheStarShowOneStarAfterTheOther) {
  struct Case {
    int score;
    int stars;
  };
  const std::vector<Case> cases = {{1, 1}, {19999, 1}, {20000, 2}, {27999, 2}, {28000, 3}, {90000, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("score " + std::to_string(c.score));
    MapRunFolder folder;
    folder.save(played());
    // The show starts 11 ticks after the popup; each star's "shine" lasts 13 frames, and
    // its end starts the next star while the star itself rests in "play".
    std::string script = "wait 30\nfinish won " + std::to_string(c.score) + "\n";
    script += "expect-console \"stars " + std::to_string(c.stars) + ", best before 0\"\n";
    script += "wait 10\nexpect star1 visible false\nexpect-sound star_1 0\n";
    script += "wait 1\nexpect star1 visible true\nexpect star1 sequence shine\nexpect-sound star_1 1\n";
    script += "wait 13\nexpect star1 sequence play\n";
    script += std::string("expect star2 visible ") + (c.stars >= 2 ? "true" : "false") + "\n";
    if (c.stars >= 2) script += "expect star2 sequence shine\nexpect-sound star_2 1\n";
    script += "wait 13\n";
    script += std::string("expect star3 visible ") + (c.stars == 3 ? "true" : "false") + "\n";
    if (c.stars >= 2) script += "expect star2 sequence play\n";
    script += "wait 13\n";
    if (c.stars == 3) script += "expect star3 sequence play\nexpect-sound star_3 1\n";
    script += "wait 100\nexpect-sound star_1 1\nexpect-sound star_2 " + std::to_string(c.stars >= 2 ? 1 : 0) +
              "\nexpect-sound star_3 " + std::to_string(c.stars == 3 ? 1 : 0) + "\n";
    EXPECT_TRUE(scriptPassed(runLevel(folder, 1, script)));
    EXPECT_EQ(folder.saved("h1"), c.score);
    EXPECT_EQ(folder.saved("s1"), c.stars);
  }
}

TEST(ResultPopupProgram, ALostGameShowsTheFailedHeadlineNoStarAndRecordsNothing) {
  MapRunFolder folder;
  folder.save(played({{"h1", 150}}));
  // Nobody plays: the clock runs out after 151 seconds.
  const auto run = runLevel(folder, 1,
                            "until 4800 expect-game result lost\n"
                            "expect-console \"ResultPopup: level 1 lost, score 0, stars 0, best before 150\"\n"
                            "expect-sound fx/levelFailFx.mp3 1\n"
                            "expect result image levelfailed.png\n"
                            "expect result/title text \"LEVEL FAILED\"\n"
                            "expect scorePanel/highscoreTxt text 150\n"
                            "expect star1 visible false\n"
                            "expect star2 visible false\n"
                            "expect star3 visible false\n"
                            "expect-sound star_1 0\n"
                            "expect-game hearts 4\n"
                            "tap nextlevelBtn\nwait 2\n"
                            "expect btn2 enabled false\n"
                            "missing levelunlock\n");
  EXPECT_TRUE(scriptPassed(run));
  EXPECT_EQ(folder.saved("h1"), 150);
  EXPECT_EQ(folder.saved("s1"), -999999);
  EXPECT_EQ(folder.saved("o2"), -999999);
  EXPECT_EQ(folder.saved("last_unlock_level"), -999999);
  EXPECT_EQ(folder.saved("userheart"), 4);
}

TEST(ResultPopupProgram, ABestEqualledOrBeatenAndANextLevelOpenAlreadyWriteOnlyWhatIsNew) {
  struct Case {
    std::string name;
    Keys before;
    int level, score;
    long long h, s, open, lastUnlock;  // after the run; -999999: never written
    bool newBest, unlock;
    std::string bestShown;
  };
  const std::vector<Case> cases = {
      // Equal to the best and the next level open: nothing is written, nothing celebrated.
      {"equal best, next open", {{"h5", 21000}, {"s5", 2}, {"o6", 1}}, 5, 21000, 21000, 2, 1, -999999, false, false,
       "21000"},
      // Beaten: the best before this game is shown; the next level is open already.
      {"beaten, next open", {{"h5", 21000}, {"s5", 2}, {"o6", 1}, {"last_unlock_level", 9}}, 5, 29000, 29000, 3, 1, 9,
       true, false, "21000"},
      // Lower than the best: no record, but the next level opens.
      {"lower, next shut", {{"h5", 21000}, {"s5", 2}, {"o5", 1}}, 5, 20500, 21000, 2, 1, 6, false, true, "21000"},
      // The last level opens the number after it like any other.
      {"the last level", {{"o230", 1}}, 230, 12000, 12000, 1, 1, 231, true, true, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapRunFolder folder;
    folder.save(played(c.before));
    const std::string n = std::to_string(c.level), next = std::to_string(c.level + 1);
    std::string script = "wait 200\nfinish won " + std::to_string(c.score) + "\nwait 60\n";
    script += "expect scorePanel/highscoreTxt text " + c.bestShown + "\n";
    script += "tap nextlevelBtn\nwait 2\nexpect-console \"WorldMap Start, begin\"\n";
    if (c.level <= 20) {
      const std::string button = "btn" + std::to_string((c.level - 1) % 10 + 1);
      script += c.newBest ? "expect " + button + "/star sequence show" + std::to_string(c.s) + "\n"
                          : "expect " + button + "/star sequence play" + std::to_string(c.s) + "\n";
      script += c.unlock ? "exists levelunlock\n" : "missing levelunlock\n";
    }
    EXPECT_TRUE(scriptPassed(runLevel(folder, c.level, script)));
    EXPECT_EQ(folder.saved("h" + n), c.h);
    EXPECT_EQ(folder.saved("s" + n), c.s);
    EXPECT_EQ(folder.saved("o" + next), c.open);
    EXPECT_EQ(folder.saved("last_unlock_level"), c.lastUnlock);
  }
}

TEST(ResultPopupProgram, AStarShowNotYetBegunWhenTheButtonIsPressedNeverBeginsAndTheRecordsStand) {
  MapRunFolder folder;
  folder.save(played());
  const auto run = runLevel(folder, 1,
                            "wait 30\nfinish won 28000\nwait 5\n"
                            "tap nextlevelBtn\n"
                            "wait 60\n"
                            "expect-console \"WorldMap Start, begin\"\n"
                            "expect-sound star_1 0\n"
                            "expect-sound click 1\n"
                            "expect btn1/star sequence show3\n");
  EXPECT_TRUE(scriptPassed(run));
  EXPECT_EQ(folder.saved("h1"), 28000);
  EXPECT_EQ(folder.saved("s1"), 3);
  EXPECT_EQ(folder.saved("o2"), 1);
}

TEST(ResultPopupProgram, TheBackKeyOnThePopupLeadsToTheMapAndTheDemonstrationOffersNoButton) {
  MapRunFolder folder;
  folder.save(played());
  EXPECT_TRUE(scriptPassed(runLevel(folder, 1,
                                    "wait 30\nfinish won 500\nwait 20\nback\nwait 2\n"
                                    "expect-console \"WorldMap Start, begin\"\n")));
  EXPECT_EQ(folder.saved("h1"), 500);
  // The demonstration plays level after level: its popup has no button, and the next
  // level follows by itself.
  MapRunFolder demo;
  const fs::path script = demo.storePath().parent_path() / "demo.txt";
  std::ofstream(script) << "wait 30\nfinish won 500\nwait 20\nexpect nextlevelBtn visible false\n"
                           "back\nwait 2\nexpect-game level 1\n"
                           "wait 100\nexpect-console \"GameView: demonstration, level 2 next\"\n"
                           "wait 2\nexpect-game level 2\n";
  EXPECT_TRUE(scriptPassed(test_support::runProgram("--headless --demo --level 1 --seed 5 --script " + script.string())));
}

// --- the charms -------------------------------------------------------------------------

struct Charm {
  int index;
  std::string key;
  int price;
  int freezeTicks;
};
const std::vector<Charm> kCharms = {
    {1, "blackhole", 1000, 150}, {2, "harmmer", 800, 150}, {3, "frozentime", 1000, 300}, {4, "extracards", 800, 600}};

TEST(CharmsProgram, EachCharmCostsExactlyItsPriceFreezesAndThawsAfterItsFreeze) {
  for (const Charm& c : kCharms) {
    SCOPED_TRACE(c.key);
    MapRunFolder folder;
    folder.save(played({{"usercoins", c.price}}));
    const std::string b = "charm" + std::to_string(c.index);
    std::string script = "wait 200\nexpect " + b + " tag 0\n";
    script += "tap " + b + "\n";
    script += "expect-console \"Charms: " + c.key + " used for " + std::to_string(c.price) + " coins, 0 left\"\n";
    script += "expect-game coins 0\n";
    script += "expect " + b + " tag 99\nexpect " + b + " color 128,128,128\nexpect frost" + std::to_string(c.index) +
              " visible true\n";
    script += "expect-sound fx/add_coins.mp3 1\n";
    // The coin label counts down to 0 over 16 frames.
    script += "wait 16\nexpect coinNumTxt text 0\n";
    // Frozen: a second press says so and charges nothing (the hammer's second press
    // disarms instead, see below).
    if (c.index != 2) {
      script += "tap " + b + "\nexpect MessageDialog/content/txt text \"The charm is frozen, please wait...\"\n";
    }
    // The thaw comes exactly the freeze's ticks after the purchase; the grey goes with it
    // (an untinted node prints no colour).
    script += "wait " + std::to_string(c.freezeTicks - 17) + "\nexpect " + b + " tag 99\n";
    script += "wait 1\nexpect " + b + " tag 0\nexpect frost" + std::to_string(c.index) + " visible false\n";
    script += "print " + b + "\n";
    script += "expect-game coins 0\n";
    const auto run = runLevel(folder, 3, script);
    EXPECT_TRUE(scriptPassed(run));
    EXPECT_EQ(countLines(run, "node " + b + ":"), 1u);
    EXPECT_EQ(countLines(run, "color=128,128,128 enabled"), 0u) << "still grey after the thaw";
    EXPECT_EQ(folder.saved("usercoins"), 0);
    EXPECT_EQ(folder.saved("charm_use_" + c.key), kMorning);
    for (const Charm& other : kCharms) {
      if (other.key != c.key) {
        EXPECT_EQ(folder.saved("charm_use_" + other.key), -999999) << other.key;
      }
    }
  }
}

TEST(CharmsProgram, TheReRollGivesTheBoardNewFacesUnderAPuffAndKeepsTheCardsAndTheSelection) {
  MapRunFolder folder;
  folder.save(played({{"usercoins", 1000}}));
  // Card 12 is open on this deal; it stays selected through the re-roll.
  const auto run = runLevel(folder, 3,
                            "wait 200\ntap card12/hit\nwait 2\ngame\n"
                            "tap charm1\n"
                            "exists CloudPuff\n"
                            "wait 1\ngame\n"
                            "wait 15\nmissing CloudPuff\n");
  ASSERT_TRUE(scriptPassed(run));
  const auto states = gameStates(run);
  ASSERT_EQ(states.size(), 2u);
  const auto& before = states[0];
  const auto& after = states[1];
  EXPECT_EQ(before.at("selected"), "1");
  EXPECT_EQ(after.at("selected"), "1");
  EXPECT_EQ(after.at("cards"), before.at("cards"));
  EXPECT_EQ(after.at("open"), before.at("open"));
  EXPECT_EQ(after.at("deckIds"), before.at("deckIds"));  // the deck is not re-rolled
  EXPECT_EQ(after.at("score"), before.at("score"));
  // The same ids, most of them with new faces.
  auto split = [](const std::string& list) {
    std::map<std::string, std::string> faces;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');) faces[item.substr(0, item.find(':'))] = item.substr(item.find(':') + 1);
    return faces;
  };
  const auto was = split(before.at("faces")), is = split(after.at("faces"));
  ASSERT_EQ(was.size(), is.size());
  int changed = 0;
  for (const auto& [id, face] : was) {
    ASSERT_TRUE(is.count(id)) << id;
    changed += is.at(id) != face ? 1 : 0;
  }
  EXPECT_GT(changed, static_cast<int>(was.size()) / 2);
  EXPECT_EQ(countLines(run, "Charms: blackhole used for 1000 coins"), 1u);
}

TEST(CharmsProgram, TheHammerArmsDisarmsWithoutRefundAndStrikesTheNextCardTapped) {
  MapRunFolder folder;
  folder.save(played({{"usercoins", 1600}}));
  const auto run = runLevel(folder, 3,
                            "wait 200\n"
                            "tap charm2\n"
                            "expect-game handlerType hammer\nexpect-game coins 800\n"
                            "wait 1\nexpect armed visible true\n"
                            // Pressed again: disarmed, nothing back, still frozen.
                            "tap charm2\n"
                            "expect-game handlerType none\nexpect-game coins 800\nexpect charm2 tag 99\n"
                            "wait 1\nexpect armed visible false\n"
                            // A tap on a card while disarmed selects it as usual.
                            "tap card41/hit\nwait 2\nexpect-game selected 1\ntap card41/hit\nwait 2\n"
                            "expect-game selected 0\n"
                            "wait 150\nexpect charm2 tag 0\n"
                            "tap charm2\nexpect-game coins 0\nexpect-game handlerType hammer\n"
                            // The strike: card 41 flies off and leaves the rules without a score.
                            "tap card41/hit\nwait 2\n"
                            "expect-sound fx/harmmer.mp3 1\n"
                            "expect-game handlerType none\n"
                            "wait 20\n"
                            "expect-game cards 26\nexpect-game score 0\nexpect-game selected 0\n"
                            "missing card41\n"
                            "game\n");
  ASSERT_TRUE(scriptPassed(run));
  const auto states = gameStates(run);
  ASSERT_FALSE(states.empty());
  const std::string open = states.back().at("open");
  EXPECT_EQ(("," + open + ",").find(",41,"), std::string::npos) << open;
  EXPECT_EQ(countLines(run, "Charms: harmmer used for 800 coins"), 2u);
  EXPECT_EQ(countLines(run, "Charms: hammer disarmed"), 1u);
}

TEST(CharmsProgram, TheFrozenClockStandsStillForFiveSecondsOfPlay) {
  MapRunFolder folder;
  folder.save(played({{"usercoins", 2000}}));
  const auto run = runLevel(folder, 3,
                            "wait 200\n"
                            "tap charm3\nexpect-game stopTicksLeft 150\n"
                            "wait 1\ngame\n"
                            "wait 140\ngame\n"
                            "wait 40\ngame\n");
  ASSERT_TRUE(scriptPassed(run));
  const auto states = gameStates(run);
  ASSERT_EQ(states.size(), 3u);
  // The clock and its display stand still while the stop runs down, then go on.
  EXPECT_EQ(states[0].at("ticksLeft"), states[1].at("ticksLeft"));
  EXPECT_EQ(states[0].at("shownSeconds"), states[1].at("shownSeconds"));
  EXPECT_LT(std::stoi(states[2].at("ticksLeft")), std::stoi(states[1].at("ticksLeft")));
  EXPECT_EQ(states[2].at("stopTicksLeft"), "0");
}

TEST(CharmsProgram, FrozenClockUsesAddUpWhileTheStopStillRuns) {
  // The freeze (300 ticks) outlasts the stop (150): a second use lands on a running stop
  // only when the clock was held meanwhile, by the pause panel.
  MapRunFolder folder;
  folder.save(played({{"usercoins", 2000}}));
  const auto run = runLevel(folder, 3,
                            "wait 200\n"
                            "tap charm3\nwait 10\n"
                            "tap pauseBtn\nwait 400\ntap resumeBtn\nwait 1\n"
                            "tap charm3\n"
                            "expect-game stopTicksLeft >= 280\n");
  EXPECT_TRUE(scriptPassed(run));
}

TEST(CharmsProgram, ExtraCardsTwiceGiveTenNewCardsWithIdsFromAThousandUnderThePile) {
  MapRunFolder folder;
  folder.save(played({{"usercoins", 1600}}));
  const auto run = runLevel(folder, 3,
                            "wait 200\ngame\n"
                            "tap charm4\nexpect-game deckCount 30\nexpect counter/txt text 30\nexpect-game deck 30\n"
                            "wait 600\ntap charm4\nexpect-game deckCount 35\nexpect-game deck 35\n"
                            "game\n");
  ASSERT_TRUE(scriptPassed(run));
  const auto states = gameStates(run);
  ASSERT_EQ(states.size(), 2u);
  std::vector<std::string> ids;
  std::istringstream in(states[1].at("deckIds"));
  for (std::string id; std::getline(in, id, ',');) ids.push_back(id);
  ASSERT_EQ(ids.size(), 35u);
  // The ten extra cards lie under the pile (the list runs bottom first), the newest lowest.
  std::set<std::string> extra(ids.begin(), ids.begin() + 10);
  std::set<std::string> wanted;
  for (int id = 1000; id <= 1009; ++id) wanted.insert(std::to_string(id));
  EXPECT_EQ(extra, wanted);
  // The level's own deck stays on top, in its order.
  EXPECT_EQ(states[0].at("deckIds"), states[1].at("deckIds").substr(states[1].at("deckIds").find(",9,") + 1));
}

TEST(CharmsProgram, ExtraCardsOnAnEmptyPileShowAtOnceAndTheDeckTakesTapsAgain) {
  MapRunFolder folder;
  folder.save(played({{"usercoins", 800}}));
  std::string script = "wait 200\n";
  for (int i = 0; i < 25; ++i) script += "tap deckHit\nwait 24\n";
  script += "expect-game deck 0\nexpect deckBase visible false\n";
  script += "tap charm4\n";
  script += "expect-game deck 5\nexpect-game deckCount 5\nexpect counter/txt text 5\nexpect deckBase visible true\n";
  // The deck takes taps again once the rules next enable input (here: after a pause).
  script += "wait 2\ntap deckHit\nwait 24\nexpect-game deck 5\n";
  script += "tap pauseBtn\nwait 12\ntap resumeBtn\nwait 3\ntap deckHit\nwait 24\nexpect-game deck 4\n";
  const auto run = runLevel(folder, 3, script);
  EXPECT_TRUE(scriptPassed(run));
}

TEST(CharmsProgram, TooFewCoinsTellThePriceOnFreeAndOpenTheCoinShopElsewhere) {
  // On "free": the toast with the price, nothing else.
  for (const Charm& c : kCharms) {
    SCOPED_TRACE(c.key + " on free");
    MapRunFolder folder;
    folder.save(played({{"usercoins", c.price - 1}}));
    const std::string b = "charm" + std::to_string(c.index);
    const auto run = runLevel(folder, 3,
                              "wait 200\ntap " + b + "\n"
                              "expect MessageDialog/content/txt text \"Need more coins! cost " + std::to_string(c.price) +
                                  "\"\n"
                                  "missing BuyGold\nexpect-game mode modePlay\nexpect " +
                                  b + " tag 0\nexpect-game coins " + std::to_string(c.price - 1) + "\nexpect-game handlerType none\n",
                              "--channel free");
    EXPECT_TRUE(scriptPassed(run));
    EXPECT_EQ(folder.saved("usercoins"), c.price - 1);
    EXPECT_EQ(folder.saved("charm_use_" + c.key), -999999);
  }
  // Elsewhere: the coin shop over a game that stands still until the shop is closed.
  for (const std::string channel : {"mm", "paypal"}) {
    SCOPED_TRACE(channel);
    MapRunFolder folder;
    folder.save(played({{"usercoins", 500}}));
    const auto run = runLevel(folder, 3,
                              "wait 200\ntap charm3\n"
                              "exists BuyGold\n"
                              "expect BuyGold/tip text \"Need more coins! cost 1000\"\n"
                              "expect-game mode modeWait\nexpect-game coins 500\nexpect charm3 tag 0\n"
                              "wait 1\ngame\nwait 90\ngame\n"
                              "expect-game input true\n"
                              // The cover takes a touch on the board and on the charms.
                              "tap card12/hit\ntap charm1\nwait 2\nexpect-game selected 0\nexpect-game coins 500\n"
                              "tap BuyGold/main/closeBtn\n"
                              "missing BuyGold\n"
                              "wait 3\nexpect-game mode modePlay\n"
                              "wait 30\ngame\n",
                              "--channel " + channel);
    ASSERT_TRUE(scriptPassed(run));
    const auto states = gameStates(run);
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0].at("ticksLeft"), states[1].at("ticksLeft"));
    EXPECT_LT(std::stoi(states[2].at("ticksLeft")), std::stoi(states[1].at("ticksLeft")));
    EXPECT_EQ(countLines(run, "Charms: the coin shop is closed; the game goes on"), 1u);
    EXPECT_EQ(folder.saved("usercoins"), 500);
  }
}

TEST(CharmsProgram, APurchaseInTheCharmsShopCreditsOnceAndClosingResumesOnce) {
  MapRunFolder folder;
  folder.save(played({{"usercoins", 500}}));
  // The "mm" shop's first tier sells 1500 coins.
  const auto run = runLevel(folder, 3,
                            "wait 200\ntap charm1\nwait 12\n"
                            "tap BuyGold/item1/buyBtn\n"
                            "pay\n"
                            "expect-console \"purchase successfully!!!\"\n"
                            "expect-game coins 2000\n"
                            "wait 16\nexpect coinNumTxt text 2000\n"
                            // The same completion reported again credits nothing.
                            "call completePayment 1\nwait 1\nexpect-game coins 2000\n"
                            "exists BuyGold\nexpect-game mode modeWait\n"
                            // Buying coins did not use the charm.
                            "expect charm1 tag 0\n"
                            "tap BuyGold/main/closeBtn\n"
                            "wait 3\nexpect-game mode modePlay\n"
                            // The back key now opens the pause panel: the shop is gone for good.
                            "back\nexpect-game paused true\nwait 12\ntap resumeBtn\nwait 3\n"
                            "tap charm1\nexpect-game coins 1000\nexpect charm1 tag 99\n",
                            "--channel mm --bridge log");
  EXPECT_TRUE(scriptPassed(run));
  EXPECT_EQ(countLines(run, "purchase successfully!!!"), 1u);
  EXPECT_EQ(countLines(run, "Charms: the coin shop is closed; the game goes on"), 1u);
  EXPECT_EQ(folder.saved("usercoins"), 1000);
  EXPECT_EQ(folder.saved("ADS_REMOVE"), 1);
}

TEST(CharmsProgram, CoversTakeTheCharmsAndTwoCharmsInOneFrameChargeEachOnce) {
  MapRunFolder folder;
  folder.save(played({{"usercoins", 5000}}));
  const auto run = runLevel(folder, 3,
                            "wait 200\n"
                            // Under the pause panel.
                            "tap pauseBtn\nwait 12\ntap charm1\ntap charm4\nwait 1\n"
                            "expect-game coins 5000\nexpect charm1 tag 0\nexpect charm4 tag 0\n"
                            "tap resumeBtn\nwait 3\n"
                            // Two in one frame.
                            "tap charm1\ntap charm3\nwait 1\n"
                            "expect-game coins 3000\nexpect charm1 tag 99\nexpect charm3 tag 99\n"
                            // Frozen: the toast, and nothing charged although the coins would do.
                            "tap charm1\nexpect MessageDialog/content/txt text \"The charm is frozen, please wait...\"\n"
                            "expect-game coins 3000\n"
                            // Under the result popup.
                            "finish won 5000\nwait 20\n"
                            "tap charm4\ntap charm2\nwait 1\n"
                            "expect-game coins 3000\nexpect charm4 tag 0\nexpect-game handlerType none\n");
  EXPECT_TRUE(scriptPassed(run));
  EXPECT_EQ(folder.saved("usercoins"), 3000);
  EXPECT_EQ(folder.saved("charm_use_extracards"), -999999);
}

// --- the whole loop -----------------------------------------------------------------------

TEST(WholeLoopProgram, TitleThenMapThenAWonFirstLevelThenTheMapWithItsStarThenTheTitle) {
  MapRunFolder folder;
  folder.save({{"login" + dateOf(kMorning), 1}});
  static int serial = 0;
  const fs::path file = folder.storePath().parent_path() / ("loop" + std::to_string(++serial) + ".txt");
  std::ofstream(file) << kStart
                      << "wait 60\n"
                         "tap gameStartBtn\nwait 2\n"
                         "expect-console \"Intro State done\"\n"
                         "wait 80\n"  // the first visit's opening of level 1
                         "tap btn1\nwait 2\n"
                         "expect-console \"GameView:start\"\n"
                         // The first game of level 1 explains the rules first.
                         "wait 60\ntap HelpDialog/main/closeBtn\n"
                      << kWinLevelOne
                      << "expect star1 sequence play\n"
                         "expect scorePanel/scoreTxt text 200\n"
                         "tap nextlevelBtn\nwait 2\n"
                         "expect btn1/star sequence show1\n"
                         "exists btn2/levelunlock\n"
                         "wait 80\nexpect btn2 enabled true\n"
                         "tap menuBtn\nwait 2\n"
                         "expect-console \"Intro Start, begin\"\n"
                         "wait 30\nexpect gameStartBtn shown true\n";
  const auto run = test_support::runProgram("--headless --store " + folder.storePath().string() + " --script " +
                                            file.string());
  EXPECT_TRUE(scriptPassed(run));
  EXPECT_EQ(folder.saved("s1"), 1);
  EXPECT_EQ(folder.saved("o2"), 1);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

using test_support::MapRunFolder;
using test_support::scriptPassed;

// The charms explain themselves: the pointer over one, or the keyboard's ring on it, shows
// its name and price in the player's language (the price in warning red while the coins
// do not reach it); a frozen one shows the seconds until it thaws; the frozen clock tints
// the clock read-out with frost while it holds the clock.
TEST(CharmsProgram, ACharmPointedAtOrFocusedSaysItsNamePriceAndThawAndTheFrozenClockShowsFrost) {
  MapRunFolder folder;
  folder.save(played({{"usercoins", 1500}}));
  const auto run = runLevel(folder, 3,
                            "wait 200\n"
                            "expect charmTip shown false\n"
                            "pointer 43,354\n"
                            "expect charmTip shown true\n"
                            "expect charmTip/name text \"Re-roll the board\"\n"
                            "expect charmTip/detail text \"1000 coins\"\n"
                            "pointer 400,300\n"
                            "expect charmTip shown false\n"
                            // The frozen clock: bought, frozen, the clock frosted.
                            "tap charm3\nwait 2\n"
                            "expect timetext color != 255,255,255\n"
                            "pointer charm3\n"
                            "expect charmTip/name text \"Frozen clock\"\n"
                            "expect charmTip/detail text \"Frozen, ready in 10 s\"\n"
                            "wait 31\n"
                            "expect charmTip/detail text \"Frozen, ready in 9 s\"\n"
                            "pointer none\n"
                            "expect charmTip shown false\n"
                            // 500 coins left: the hammer's 800 is out of reach.
                            "pointer charm2\n"
                            "expect charmTip/detail text \"800 coins\"\n"
                            "expect charmTip/detail color 255,150,130\n"
                            "pointer none\n"
                            "wait 150\n"
                            "expect-game stopTicksLeft 0\n"
                            "expect timetext color == 255,255,255\n"
                            // The keyboard's ring on a charm says the same.
                            "key left\nkey left\nkey left\nkey left\nkey left\nkey left\nkey left\nkey left\n"
                            "expect charmTip shown true\n",
                            "--lang en");
  EXPECT_TRUE(scriptPassed(run));
  const auto zh = runLevel(folder, 3, "wait 200\npointer 43,354\nexpect charmTip/name text \"重新洗牌\"\n", "--lang zh-CN");
  EXPECT_TRUE(scriptPassed(zh));
}

}  // namespace
}  // namespace bw
