// The real program in a hostile environment: no usable folder for saved data, an empty
// asset folder, a missing font. Each gives a clear line and a sensible fallback (play
// without saving, without the art), never a crash. The window cases (no sound device, no
// display, a display that goes away) are in desktop_window_test.cpp.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/console.h"
#include "services/assets.h"
#include "display/label.h"
#include "display/stage.h"
#include "platform/sdl/screenshot.h"
#include "program_run.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

bool has(const test_support::ProgramRun& run, const std::string& text) {
  return run.output.find(text) != std::string::npos;
}

// HOME and XDG_DATA_HOME missing, relative, or naming folders that cannot be written
// (/proc cannot be written even by root): the game plays on a store in memory and says why.
TEST(HostileEnvironment, NoUsableFolderForSavedDataPlaysWithoutSaving) {
  struct Case {
    const char* environment;
    const char* line;
  };
  const Case cases[] = {
      {"env -u XDG_DATA_HOME -u HOME", "store: no folder for saved data (XDG_DATA_HOME is not set and HOME is not set)"},
      {"env -u XDG_DATA_HOME HOME=relative/home",
       "store: no folder for saved data (XDG_DATA_HOME is not set and HOME is \"relative/home\", not an absolute folder)"},
      {"env -u XDG_DATA_HOME HOME=/proc", "store: cannot create folder /proc/.local/share/brindlewick: "},
      {"env XDG_DATA_HOME=/proc/no/such HOME=/proc", "store: cannot create folder /proc/no/such/brindlewick: "},
  };
  for (const Case& c : cases) {
    const auto run = test_support::runShell(std::string(c.environment) + " " + BW_BINARY + " --headless --frames 3");
    EXPECT_EQ(run.status, 0) << c.environment << "\n" << run.output;
    EXPECT_TRUE(has(run, c.line)) << c.environment << "\n" << run.output;
    EXPECT_TRUE(has(run, "playing on with a store in memory: progress of this run will not be saved")) << run.output;
    EXPECT_TRUE(has(run, "heart: 5")) << run.output;
  }
}

// An asset folder without the game's files: the game starts, says what is missing, and
// even a screenshot of it is drawn.
TEST(HostileEnvironment, AnEmptyAssetFolderIsReportedAndTheGameStillRuns) {
  const fs::path dir = fs::temp_directory_path() / ("bw_hostile_" + std::to_string(::getpid()));
  fs::create_directories(dir / "assets");
  const auto run = test_support::runProgram("--headless --frames 5 --assets " + (dir / "assets").string() +
                                            " --screenshot " + (dir / "shot.png").string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(has(run, "assets: the game's layouts are missing from the asset folder")) << run.output;
  EXPECT_TRUE(fs::file_size(dir / "shot.png") > 0);
  fs::remove_all(dir);
}

// An asset folder with the table's art but no level list, started from a folder that has a
// data/Levels.json of its own: the missing list is said with its path inside the asset
// folder and the fallback level is played; the current folder's file is never read (once
// it was, since the list was opened by its bare relative name).
TEST(HostileEnvironment, AMissingLevelListIsReportedAndNoOtherFolderIsRead) {
  const fs::path dir = fs::temp_directory_path() / ("bw_levels_" + std::to_string(::getpid()));
  const fs::path art = fs::path(BW_BUILD_DIR) / "assets" / "images";
  fs::create_directories(dir / "assets" / "images" / "cards");
  fs::create_directories(dir / "cwd" / "data");
  fs::copy_file(art / "bg_table.png", dir / "assets" / "images" / "bg_table.png");
  fs::copy_file(art / "cards" / "card_back.png", dir / "assets" / "images" / "cards" / "card_back.png");
  {
    std::ofstream decoy(dir / "cwd" / "data" / "Levels.json");
    decoy << "[{\"layout\": 5}";  // broken: reading it would say so
  }
  const auto run = test_support::runShell("cd " + (dir / "cwd").string() + " && " + BW_BINARY +
                                          " --headless --frames 10 --level 1 --assets " + (dir / "assets").string() +
                                          " --store " + (dir / "saved.db").string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(has(run, "LevelList: cannot use " + (dir / "assets" / "data" / "Levels.json").string() +
                           ": the file cannot be opened; playing a single level on the fallback layout"))
      << run.output;
  EXPECT_TRUE(has(run, "Game: level 1, seed ")) << run.output;
  EXPECT_FALSE(has(run, "cannot use data/Levels.json")) << run.output;
  fs::remove_all(dir);
}

// Names too long for the file system (NAME_MAX) where the program looks a file up: an
// asset folder, a damaged saved game whose name leaves no room for the ".corrupt-" suffix,
// a font style in a layout. Each once ended the program with an uncaught filesystem error
// (found by the layout fuzzer); now each is said and the game goes on or stops cleanly.
TEST(HostileEnvironment, NamesTooLongForTheFileSystemAreSaidNotThrown) {
  const fs::path dir = fs::temp_directory_path() / ("bw_long_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string folder = (dir / std::string(300, 'b')).string();
  const auto assets = test_support::runProgram("--headless --frames 1 --assets " + folder);
  EXPECT_EQ(assets.status, 2) << assets.output;
  EXPECT_TRUE(has(assets, "brindlewick: --assets: " + folder + " is not a folder")) << assets.output;

  const fs::path store = dir / (std::string(245, 'a') + ".db");
  std::string damaged = "SQLite format 3";
  damaged.push_back('\0');
  damaged += std::string(4000, 'x');
  std::ofstream(store, std::ios::binary) << damaged;
  const auto saved = test_support::runProgram("--headless --frames 2 --store " + store.string());
  EXPECT_EQ(saved.status, 0) << saved.output;
  EXPECT_TRUE(has(saved, "store: cannot move " + store.string() + " aside: File name too long")) << saved.output;
  EXPECT_TRUE(has(saved, "the damaged file stays where it is, untouched")) << saved.output;
  std::ifstream kept(store, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged);
  fs::remove_all(dir);

  const fs::path previous = assets::root();
  assets::setRoot(fs::path(BW_BUILD_DIR) / "assets");
  auto stage = std::make_shared<Stage>();
  const std::string style(300, 'f');
  stage->addChild(Label::create("long", style, 30));
  console::Capture out;
  std::string error;
  EXPECT_TRUE(sdl::renderToSurface(*stage, 200, 120, &error)) << error;
  EXPECT_TRUE(out.containsSubstring("font style not found, using the default: " + style));
  assets::setRoot(previous);
}

// An input-event file that is a device that never ends or a folder: refused before the
// window opens (once the whole of /dev/zero was read into memory).
TEST(HostileEnvironment, AnInputEventFileThatIsNoTextFileIsRefused) {
  struct Case {
    std::string file;
    const char* why;
  };
  const Case cases[] = {{"/dev/zero", "it is longer than 1048576 bytes"}, {"/tmp", "it is a folder, not a file"}};
  for (const Case& c : cases) {
    const auto run = test_support::runProgram("--frames 1 --input-events " + c.file);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_TRUE(has(run, "brindlewick: cannot read the input script " + c.file + ": " + c.why)) << run.output;
  }
  // A file that reads but does not parse (a resize past what a window can be) is bad input
  // like any other: status 2, before any window opens.
  const std::string script = ::testing::TempDir() + "/bw_huge_resize_" + std::to_string(::getpid()) + ".txt";
  std::ofstream(script) << "wait 1\nresize 99999999 480\n";
  const auto run = test_support::runProgram("--frames 1 --input-events " + script);
  std::remove(script.c_str());
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_TRUE(has(run, "line 2: resize needs a width and a height from 1 to")) << run.output;
}

// Labels in fonts that are not there (a missing file, a missing bitmap font): reported,
// drawn as nothing, and the rest of the screen is still drawn.
TEST(HostileEnvironment, AMissingFontIsReportedAndTheRestIsDrawn) {
  const fs::path previous = assets::root();
  assets::setRoot(fs::path(BW_BUILD_DIR) / "assets");
  auto stage = std::make_shared<Stage>();
  stage->addChild(Label::create("lost", "no_such_font.ttf", 30));
  stage->addChild(BitmapLabel::create("123", "no_such_font.fnt"));
  stage->addChild(Label::create("kept", "default", 30));
  console::Capture out;
  std::string error;
  EXPECT_TRUE(sdl::renderToSurface(*stage, 200, 120, &error)) << error;
  EXPECT_TRUE(out.containsSubstring("font not found: ")) << error;
  EXPECT_TRUE(out.containsSubstring("bitmap font not found: no_such_font.fnt"));
  assets::setRoot(previous);
}

}  // namespace
}  // namespace bw
