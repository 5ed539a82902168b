// The real program on a real store file: start-up reads the wallet, brings the hearts up
// to date and writes them back; a damaged file does not stop the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "app/scene_loaded.h"
#include "core/console.h"
#include "wallet/wallet.h"
#include "core/state_machine.h"
#include "services/sqlite_store.h"
#include "services/store.h"
#include "program_run.h"
#include "sound/sound_master.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

class SavedGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("bw-saved-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = dir_ / "save.db";
  }
  void TearDown() override { fs::remove_all(dir_); }
  test_support::ProgramRun run() { return test_support::runProgram("--headless --frames 2 --store " + path_.string()); }
  fs::path dir_;
  fs::path path_;
};

bool hasLine(const test_support::ProgramRun& r, const std::string& line) {
  for (const auto& l : r.lines()) {
    if (l == line) return true;
  }
  return false;
}

TEST_F(SavedGameTest, FirstStartCreatesTheFileWithFiveHeartsAndNoRecovery) {
  auto r = run();
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(hasLine(r, "heart: 5")) << r.output;
  EXPECT_TRUE(hasLine(r, "last heart recover time: 0")) << r.output;
  auto opened = SqliteStore::open(path_);
  ASSERT_TRUE(opened.store) << opened.error;
  EXPECT_EQ(opened.store->getInt("last_heart_time", 0), -1);
}

TEST_F(SavedGameTest, HeartsThatCameBackWhileClosedAreCreditedAndSaved) {
  const long long start = static_cast<long long>(std::time(nullptr)) - 2 * 900 - 300;
  {
    auto opened = SqliteStore::open(path_);
    ASSERT_TRUE(opened.store) << opened.error;
    opened.store->setInt("userheart", 2);
    opened.store->setInt("last_heart_time", start);
    opened.store->setInt("usercoins", 350);
  }
  auto r = run();
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(hasLine(r, "heart: 2")) << r.output;
  EXPECT_TRUE(hasLine(r, "elapse time recover: 2")) << r.output;
  auto reopened = SqliteStore::open(path_);
  ASSERT_TRUE(reopened.store);
  EXPECT_EQ(reopened.store->getInt("userheart", 0), 4);
  EXPECT_EQ(reopened.store->getInt("last_heart_time", 0), start + 2 * 900);
  EXPECT_EQ(reopened.store->getInt("usercoins", 0), 350);
}

TEST_F(SavedGameTest, ADamagedFileIsKeptAsideAndTheGameStillStarts) {
  // A database whose pages are garbage.
  std::ofstream(path_, std::ios::binary) << std::string("SQLite format 3\0", 16) << std::string(3000, '\x7f');
  auto r = run();
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("the damaged file was kept as"), std::string::npos) << r.output;
  EXPECT_TRUE(hasLine(r, "heart: 5")) << r.output;
  int aside = 0;
  for (const auto& e : fs::directory_iterator(dir_)) {
    aside += e.path().filename().string().rfind("save.db.corrupt-", 0) == 0;
  }
  EXPECT_EQ(aside, 1);
}

// The real program given a file of the user's that is no saved game: refused, untouched,
// and the game plays on in memory.
TEST_F(SavedGameTest, ANamedFileThatIsNoSavedGameIsLeftAsItIs) {
  const std::string notes = "monday: call the bank\n";
  std::ofstream(path_, std::ios::binary) << notes;
  auto r = run();
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("store: " + path_.string() + " is not a saved game (it is no database); it is left untouched"),
            std::string::npos)
      << r.output;
  EXPECT_TRUE(hasLine(r, "heart: 5")) << r.output;
  std::ifstream in(path_, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), notes);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// The demonstration plays on a copy in memory of the saved game it is given: the file is
// read as it stands and never written (not even a journal beside it), so the automatic
// player's hearts, bests, stars and openings never become the player's. A file that is
// not there is not made.
TEST_F(SavedGameTest, TheDemonstrationReadsTheSavedGameItIsGivenAndNeverWritesIt) {
  {
    auto opened = SqliteStore::open(path_);
    ASSERT_TRUE(opened.store) << opened.error;
    opened.store->setInt("usercoins", 1234);
    opened.store->setInt("userheart", 5);
  }
  const auto readAll = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = readAll(path_);
  // Long enough for the automatic player to end level 1 and start level 2.
  auto r = test_support::runProgram("--headless --demo --level 1 --seed 1 --frames 1500 --store " + path_.string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(hasLine(r, "store: playing on a copy of " + path_.string() + " in memory; nothing is written to it"))
      << r.output;
  EXPECT_TRUE(hasLine(r, "heart: 5")) << r.output;
  EXPECT_NE(r.output.find("ResultPopup: level 1"), std::string::npos) << "the demonstration finished a level";
  EXPECT_EQ(readAll(path_), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "no journal beside it";

  const fs::path missing = dir_ / "none.db";
  r = test_support::runProgram("--headless --demo --frames 2 --store " + missing.string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_NE(test_support::runProgram("--help").output.find("it never writes a saved game"), std::string::npos);
}

TEST(StartupLevels, StoredSoundLevelsAndTheWalletAreRestored) {
  MemoryStore saved;
  saved.setInt("music", 0);
  saved.setInt("usercoins", 90);
  setStore(&saved);
  SoundMaster::reset();
  console::Capture capture;
  sceneLoaded();
  EXPECT_EQ(SoundMaster::musicVolume(), 0);
  EXPECT_EQ(SoundMaster::effectVolume(), 100);
  EXPECT_EQ(State::USER_DATA.coin, 90);
  EXPECT_EQ(saved.getInt("last_heart_time", 0), -1);
  stateMachine().reset();
  setStore(nullptr);
  SoundMaster::reset();
  State::USER_DATA = {};
}

}  // namespace
}  // namespace bw
