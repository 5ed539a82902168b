// Replays in the real program: games played through scripts (taps, keys, charms, the
// hammer, the pause panel) are recorded in the saved game, exported with --export-replay
// and played again with --replay --headless, which prints the game's own console lines,
// its END GAME line (a game out of time) or its result among them, and says that it ended as recorded; a replay that parts
// from its record names the tick; a bad file is refused with status 2.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "map_test_support.h"
#include "program_run.h"

namespace bw {
namespace {

namespace fs = std::filesystem;
using test_support::MapRunFolder;
using test_support::ProgramRun;
using test_support::runProgram;
using test_support::scriptPassed;

// The lines both runs print about the game itself: its inputs, its charms and its end.
std::vector<std::string> gameLines(const ProgramRun& run) {
  std::vector<std::string> out;
  for (const std::string& l : run.lines()) {
    if (l.rfind("> ", 0) == 0) continue;
    if (l.find("NEW SCORE") != std::string::npos || l.find("END GAME") != std::string::npos ||
        l.rfind("Charms: ", 0) == 0 || l.rfind("ResultPopup: level ", 0) == 0 || l == "GameView: paused" ||
        l == "GameView: resumed") {
      out.push_back(l);
    }
  }
  return out;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ReplayProgram, AGamePlayedInTheProgramReplaysToTheSameEnd) {
  const struct {
    const char* name;
    int level;
    std::string script;
    const char* end;
  } cases[] = {
      {"level 1 won with two taps", 1, "wait 60\ntap card1/hit\nwait 2\ntap card2/hit\nwait 300\n",
       "ResultPopup: level 1 won, score 200"},
      {"charms, the hammer and a pause", 3,
       "wait 90\nkey d\nwait 20\ntap charm1\nwait 10\ntap charm3\nwait 30\nkey right\nkey space\nwait 15\n"
       "tap charm2\nwait 5\nkey right\nkey space\nwait 40\nkey p\nwait 30\nkey p\nwait 30\nkey right\nkey space\n"
       "wait 10\nkey d\nwait 6000\n",
       "END GAME---------------------------- SCORE="},
  };
  for (const auto& c : cases) {
    MapRunFolder folder;
    folder.save({{"usercoins", 5000}, {"tipshow", 1}, {"first_open", 1}});
    const ProgramRun played =
        folder.runProgram("start\n" + c.script, "--level " + std::to_string(c.level) + " --seed 5");
    ASSERT_TRUE(scriptPassed(played)) << c.name;
    const fs::path file = folder.storePath().parent_path() / "game.replay";
    const ProgramRun exported =
        runProgram("--store " + folder.storePath().string() + " --export-replay last " + file.string());
    ASSERT_EQ(exported.status, 0) << c.name << exported.output;
    EXPECT_NE(exported.output.find("game 1 (level " + std::to_string(c.level)), std::string::npos) << exported.output;
    const ProgramRun replayed = runProgram("--headless --replay " + file.string());
    EXPECT_EQ(replayed.status, 0) << c.name << replayed.output;
    EXPECT_NE(replayed.output.find("replay: the game ended as recorded"), std::string::npos) << replayed.output;
    EXPECT_NE(replayed.output.find(c.end), std::string::npos) << c.name;
    EXPECT_EQ(gameLines(replayed), gameLines(played)) << c.name;
    EXPECT_FALSE(gameLines(played).empty()) << c.name;
    // The replay wrote no saved game, and the export changed nothing in the file.
    EXPECT_EQ(runProgram("--store " + folder.storePath().string() + " --stats").output.find("games 1,"), 0u) << c.name;
  }
}

TEST(ReplayProgram, AReplayThatPartsFromItsRecordNamesTheTick) {
  MapRunFolder folder;
  folder.save({{"tipshow", 1}, {"first_open", 1}});
  ASSERT_TRUE(scriptPassed(
      folder.runProgram("start\nwait 60\ntap card1/hit\nwait 2\ntap card2/hit\nwait 300\n", "--level 1 --seed 5")));
  const fs::path file = folder.storePath().parent_path() / "game.replay";
  ASSERT_EQ(runProgram("--store " + folder.storePath().string() + " --export-replay 1 " + file.string()).status, 0);
  std::string text = readAll(file);
  // The second tap lands on the first card again: it takes the selection back, no match is
  // made, and the level is not won when its record says it was.
  const auto at = text.find(" card 2 ");
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, 8, " card 1 ");
  const auto ticksAt = text.find("\nticks ") + 7;
  const long ticks = std::stol(text.substr(ticksAt, text.find('\n', ticksAt) - ticksAt));
  std::ofstream(file) << text;
  const ProgramRun replayed = runProgram("--headless --replay " + file.string());
  EXPECT_EQ(replayed.status, 1) << replayed.output;
  EXPECT_NE(replayed.output.find("replay: the replay parts from its record at tick " + std::to_string(ticks) +
                                 ": recorded won with 200"),
            std::string::npos)
      << replayed.output;
}

TEST(ReplayProgram, ABadReplayFileIsRefusedWithStatusTwo) {
  MapRunFolder folder;
  const fs::path dir = folder.storePath().parent_path();
  const std::string good =
      "brindlewick replay 1\nversion 0.1.0\nlevel 2\nseed 1\ncoins 0\nhearts 5\nhelp 0\noutcome left\nscore 0\n"
      "ticks 10\nevents 0\n";
  const struct {
    const char* name;
    std::string text;
    const char* says;
  } cases[] = {
      {"not a replay", "hello\n", "not a replay"},
      {"truncated", good.substr(0, good.find("hearts")), "the file ends before \"hearts\""},
      {"a level the game lacks", "brindlewick replay 1\nversion x\nlevel 9999\nseed 1\ncoins 0\nhearts 5\nhelp 0\n"
                                 "outcome left\nscore 0\nticks 10\nevents 0\n",
       "level 9999 is not a level of this game"},
      {"binary noise", std::string("\x00\xff\xfe", 3) + std::string(5000, '\x01'), "not a replay"},
  };
  for (const auto& c : cases) {
    const fs::path file = dir / "bad.replay";
    std::ofstream(file, std::ios::binary) << c.text;
    const ProgramRun run = runProgram("--headless --replay " + file.string());
    EXPECT_EQ(run.status, 2) << c.name << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << run.output;
  }
  EXPECT_EQ(runProgram("--headless --replay " + (dir / "missing").string()).status, 2);
  EXPECT_EQ(runProgram("--headless --replay /dev/zero").status, 2);
  EXPECT_EQ(runProgram("--replay x --level 2").status, 2);
  const ProgramRun none = runProgram("--store " + folder.storePath().string() + " --export-replay last " +
                                     (dir / "out.replay").string());
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.output.find("no game is recorded"), std::string::npos) << none.output;
  EXPECT_FALSE(fs::exists(folder.storePath())) << "--export-replay made a saved game";
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

std::string fileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StatsProgram, TheExportAndTheSummaryReadTheSavedGameWithoutChangingIt) {
  test_support::MapRunFolder folder;
  folder.save({{"tipshow", 1}, {"first_open", 1}});
  // A file from before the history: read as it stands, no games, not migrated.
  const std::string before = fileBytes(folder.storePath());
  const auto empty = test_support::runProgram("--store " + folder.storePath().string() + " --stats --csv");
  EXPECT_EQ(empty.status, 0) << empty.output;
  EXPECT_EQ(empty.output, "started_at,level,seed,outcome,score,cards,time_bonus,clearance_bonus,stars,seconds,charms\n");
  EXPECT_EQ(fileBytes(folder.storePath()), before);
  ASSERT_TRUE(test_support::scriptPassed(
      folder.runProgram("start\nwait 60\ntap card1/hit\nwait 2\ntap card2/hit\nwait 300\n", "--level 1 --seed 5")));
  const std::string played = fileBytes(folder.storePath());
  const auto csv = test_support::runProgram("--store " + folder.storePath().string() + " --stats --csv");
  ASSERT_EQ(csv.status, 0) << csv.output;
  const auto lines = csv.lines();
  ASSERT_EQ(lines.size(), 2u) << csv.output;
  EXPECT_EQ(lines[0], "started_at,level,seed,outcome,score,cards,time_bonus,clearance_bonus,stars,seconds,charms");
  EXPECT_NE(lines[1].find(",1,5,won,200,200,0,0,1,"), std::string::npos) << lines[1];
  const auto summary = test_support::runProgram("--store " + folder.storePath().string() + " --stats");
  EXPECT_EQ(summary.status, 0);
  EXPECT_EQ(summary.output.find("games 1, wins 1 (100 %)"), 0u) << summary.output;
  EXPECT_NE(summary.output.find("level 1: 1 played, 1 won, best 200, stars 1"), std::string::npos) << summary.output;
  EXPECT_EQ(fileBytes(folder.storePath()), played);
  EXPECT_EQ(test_support::runProgram("--csv").status, 2);
}

}  // namespace
}  // namespace bw
