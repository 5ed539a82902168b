// The desktop program in a real window on a virtual X display of its own: touches arrive
// at the right design points whatever the window's size, and closing the window ends the
// program cleanly.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "services/sqlite_store.h"
#include "program_run.h"
#include "window_run.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

class DesktopWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::haveXvfb()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    dir_ = fs::temp_directory_path() / ("bw_window_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  std::string write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    std::ofstream(p) << text;
    return p.string();
  }

  static bool has(const test_support::ProgramRun& run, const std::string& line) {
    const auto lines = run.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  fs::path dir_;
};

// The X, D-Bus and GL libraries that a real window loads keep a few allocations to the
// end of the process, which the leak checker would blame on the program; the program's
// own drawing code is leak-checked in-process by the renderer tests.
const std::string kForeignLeaksAllowed = "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" ";
// When the display goes away the X library ends the process from inside an SDL call: a
// helper thread that has just finished (the sound's opening, a batch of images) has not
// been joined yet, which the thread sanitizer would report as a leaked thread.
const std::string kEndedFromInsideX = "TSAN_OPTIONS=\"${TSAN_OPTIONS}:report_thread_leaks=0\" ";

// Where there is no sound device, ALSA says so on stderr from the sound's own thread, and
// its lines can land in the middle of the program's (a busy machine makes it likely). These
// tests do not listen: the sound opens on SDL's silent driver.
const std::string kSilentSound = "SDL_AUDIODRIVER=dummy ";

// The program, to be run by runOnOwnDisplay (a display large enough for every window size
// used here).
std::string program(const std::string& sound = kSilentSound) { return kForeignLeaksAllowed + sound + BW_BINARY; }

TEST_F(DesktopWindowTest, ClicksLandOnDesignPointsWhateverTheWindowSize) {
  const std::string script = write("clicks.txt",
                                   "wait 3\n"
                                   "click 500 350\n"   // 1000x700: scale 1.25, bars of 50 above and below
                                   "click 125 525\n"
                                   "resize 1600 480\n"  // now bars of 400 left and right, scale 1
                                   "wait 3\n"
                                   "down 1000 240\n"
                                   "move 1100 140\n"
                                   "up 1100 140\n"
                                   "tap 400 240\n"     // a touch screen maps the same way
                                   "wait 2\n"
                                   "close\n");
  const auto run = test_support::runOnOwnDisplay(program() +
                                            " --window 1000x700 --trace-touches --input-events " + script +
                                            " --store " + (dir_ / "saved.db").string());
  EXPECT_EQ(run.status, 0) << run.output;
  for (const char* line : {"touch began 400.0 240.0", "touch ended 400.0 240.0", "touch began 100.0 100.0",
                           "touch ended 100.0 100.0", "touch began 600.0 240.0", "touch moved 700.0 340.0",
                           "touch ended 700.0 340.0", "touch began 0.0 240.0", "touch ended 0.0 240.0"}) {
    EXPECT_TRUE(has(run, line)) << line << "\n" << run.output;
  }
  EXPECT_NE(run.output.find("first frame presented after"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("window closed after"), std::string::npos) << run.output;
}

TEST_F(DesktopWindowTest, FullscreenFillsTheScreenAndF11ComesBack) {
  // The virtual screen is 1920x1080: full screen, the design screen is scaled by 2.25 with
  // bars of 60 pixels left and right; back in the 800x480 window, by 1.
  const std::string script = write("fullscreen.txt",
                                   "wait 3\n"
                                   "click 960 540\n"
                                   "click 285 1035\n"
                                   "wait 2\n"
                                   "key f11\n"
                                   "wait 3\n"
                                   "click 100 380\n"
                                   "wait 2\n"
                                   "close\n");
  const auto run = test_support::runOnOwnDisplay(program() + " --fullscreen --trace-touches --input-events " + script +
                                          " --store " + (dir_ / "saved.db").string());
  EXPECT_EQ(run.status, 0) << run.output;
  for (const char* line : {"touch ended 400.0 240.0", "touch ended 100.0 20.0", "touch ended 100.0 100.0"}) {
    EXPECT_TRUE(has(run, line)) << line << "\n" << run.output;
  }
}

TEST_F(DesktopWindowTest, EscapeOnTheTitleAsksAndEnterQuitsOnThatFrame) {
  // Escape is pushed on the third logic frame and opens the quit question; Enter, pushed
  // on the fifteenth, says yes, and the game ends before another frame runs, however late
  // the machine wakes the loop, long before the script's own close.
  const std::string script = write("escape.txt", "wait 2\nkey escape\nwait 12\nkey enter\nwait 300\nclose\n");
  const auto run = test_support::runOnOwnDisplay(program() + " --input-events " + script + " --store " +
                                          (dir_ / "saved.db").string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("back key at logic frame "), std::string::npos) << "the title took Escape";
  const auto quit = run.output.find("the player quit at logic frame ");
  const auto closed = run.output.find("window closed after ");
  ASSERT_NE(quit, std::string::npos) << run.output;
  ASSERT_NE(closed, std::string::npos) << run.output;
  const long quitFrame = std::stol(run.output.substr(quit + 31));
  EXPECT_EQ(quitFrame, 15) << run.output;
  EXPECT_EQ(std::stol(run.output.substr(closed + 20)), quitFrame) << run.output;
}

TEST_F(DesktopWindowTest, EndsCleanlyWhenAskedToQuit) {
  // SDL turns SIGTERM into the same quit event a window manager's close sends. The signal
  // is sent once the program says its first frame is up (so SDL's handler is installed),
  // however long that takes on a busy machine.
  const std::string store = (dir_ / "saved.db").string();
  const std::string log = (dir_ / "quit.log").string();
  const auto run = test_support::runOnOwnDisplay(
      kForeignLeaksAllowed + "sh -c '" + BW_BINARY + " --store " + store + " > " +
      log + " 2>&1 & pid=$!; until grep -q \"first frame presented\" " + log +
      " || ! kill -0 $pid 2>/dev/null; do sleep 0.05; done; kill -TERM $pid; wait $pid; status=$?; cat " + log +
      "; exit $status'");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("first frame presented after"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("window closed after"), std::string::npos) << run.output;
}

// The display going away under the running game (the X server ends): the game ends with a
// line saying so, and the store written before is intact.
TEST_F(DesktopWindowTest, ADisplayThatGoesAwayEndsTheGameWithALine) {
  if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
  const std::string store = (dir_ / "saved.db").string();
  const std::string log = (dir_ / "gone.log").string();
  const std::string display = (dir_ / "display").string();
  // The server says its display number once it is ready; the program is started on it, and
  // the server is ended once the program says its first frame is up.
  const auto run = test_support::runShell(
      kForeignLeaksAllowed + kEndedFromInsideX + "sh -c 'Xvfb -displayfd 3 -screen 0 1024x768x24 3>" + display +
      " >/dev/null 2>&1 & x=$!; until [ -s " + display + " ] || ! kill -0 $x 2>/dev/null; do sleep 0.05; done; DISPLAY=:$(cat " +
      display + ") " + BW_BINARY + " --store " + store + " > " + log + " 2>&1 & pid=$!; until grep -q \"first frame presented\" " +
      log + " || ! kill -0 $pid 2>/dev/null; do sleep 0.05; done; kill $x; wait $pid; status=$?; cat " + log +
      "; exit $status'");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("first frame presented after"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("brindlewick: the display went away; the game ends here (its saved data is kept)"),
            std::string::npos)
      << run.output;
  auto saved = SqliteStore::open(store);
  ASSERT_TRUE(saved.store) << saved.error;
  EXPECT_EQ(saved.store->getInt("last_heart_time", 0), -1);  // written at start-up, still there
}

// No audio device: the game plays on without sound and says so; no display at all: a clear
// line and a failure status instead of a crash.
TEST_F(DesktopWindowTest, NoSoundDeviceOrNoDisplayIsSaidClearly) {
  const std::string store = " --store " + (dir_ / "saved.db").string();
  const auto silent = test_support::runOnOwnDisplay(program("SDL_AUDIODRIVER=no_such_driver ") + " --frames 2" + store);
  EXPECT_EQ(silent.status, 0) << silent.output;
  EXPECT_NE(silent.output.find("; playing without sound"), std::string::npos) << silent.output;
  EXPECT_NE(silent.output.find("window closed after 2 logic frames"), std::string::npos) << silent.output;

  const auto dark = test_support::runShell(kForeignLeaksAllowed + "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy " +
                                           BW_BINARY + " --frames 2" + store);
  EXPECT_EQ(dark.status, 1) << dark.output;
  EXPECT_NE(dark.output.find("brindlewick: cannot open a window: "), std::string::npos) << dark.output;
}

TEST_F(DesktopWindowTest, ScreenshotOfTheRunningWindowNeedsNoGpu) {
  const std::string shot = (dir_ / "window.png").string();
  const auto run = test_support::runOnOwnDisplay(program() +
                                            " --screenshot " + shot + " --screenshot-frame 10 --store " +
                                            (dir_ / "saved.db").string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(fs::exists(shot)) << run.output;
  EXPECT_GT(fs::file_size(shot), 1000u);
}

TEST_F(DesktopWindowTest, AStillScreenSleepsYetCountsEveryFrameAndTakesInputOnTheSameFrame) {
  // Without its layout the title screen is empty with nothing scheduled, so the loop
  // sleeps until an event or the script's next step; the frames slept through still run,
  // before the input that ends the sleep, so the counts come out as on a busy screen.
  const fs::path still = dir_ / "still";
  fs::copy(fs::path(BW_BUILD_DIR) / "assets", still, fs::copy_options::recursive);
  fs::remove(still / "layouts" / "IntroClip.json");
  const std::string common = " --assets " + still.string() + " --store " + (dir_ / "saved.db").string();
  // As in the test above: the key pushed after the wait is handled before the next frame.
  const std::string script = write("still.txt", "wait 40\nkey escape\nwait 300\nclose\n");
  const auto keyed = test_support::runOnOwnDisplay(program() + common + " --input-events " + script);
  EXPECT_EQ(keyed.status, 0) << keyed.output;
  EXPECT_NE(keyed.output.find("assets: the game's layouts are missing"), std::string::npos) << keyed.output;
  EXPECT_TRUE(has(keyed, "back key at logic frame 41: nothing took it, closing")) << keyed.output;
  EXPECT_TRUE(has(keyed, "window closed after 41 logic frames")) << keyed.output;
  // A frame count ends on its last frame.
  const auto counted = test_support::runOnOwnDisplay(program() + common + " --frames 45");
  EXPECT_EQ(counted.status, 0) << counted.output;
  EXPECT_TRUE(has(counted, "window closed after 45 logic frames")) << counted.output;
}

// Processes whose parent is this test process, with their command names.
std::vector<std::pair<pid_t, std::string>> childrenOfThisProcess() {
  std::vector<std::pair<pid_t, std::string>> out;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const pid_t pid = std::atoi(entry.path().filename().c_str());
    if (pid <= 0) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text;
    std::getline(stat, text);
    const auto open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 4 > text.size()) continue;
    const char state = text[close + 2];
    const pid_t parent = std::atoi(text.c_str() + close + 4);
    if (parent == ::getpid() && state != 'Z') out.emplace_back(pid, text.substr(open + 1, close - open - 1));
  }
  return out;
}

TEST_F(DesktopWindowTest, LeavesNoProcessRunningAfterItExits) {
  // This process adopts every process orphaned below it, so whatever the game starts and
  // leaves behind (a session bus daemon when none runs, say) turns up as its child. The
  // game finds no session bus: none in the environment, no user runtime folder.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  const auto run = test_support::runOnOwnDisplay("env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR " + program() +
                                          " --frames 5 --store " + (dir_ / "saved.db").string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("window closed after 5 logic frames"), std::string::npos) << run.output;
  std::vector<std::string> left;
  for (const auto& [pid, name] : childrenOfThisProcess()) {
    if (name == "Xvfb") {
      // The virtual display is being stopped by the run; it is not the game's.
      ::waitpid(pid, nullptr, 0);
      continue;
    }
    left.push_back(name);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  EXPECT_TRUE(left.empty()) << "left running: " << ::testing::PrintToString(left) << "\n" << run.output;
}

}  // namespace
}  // namespace bw
