// The desktop program as a native Wayland client, on a compositor of its own
// (tests/wayland_session.sh: weston on a private virtual X server, its socket in a private
// runtime folder; the program is given no X display): the window opens at the size asked
// for, full screen fills the compositor's output and F11 brings the window back, touches
// land on the same design points as under X11, and a close or a quit request ends the
// program cleanly. On a compositor that offers no seat, where SDL 2.26 cannot start, the
// program says so instead of crashing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

class WaylandWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v weston > /dev/null 2>&1 && command -v Xvfb > /dev/null 2>&1") != 0) {
      GTEST_SKIP() << "weston or Xvfb is not installed (scripts/setup.sh installs them)";
    }
    dir_ = fs::temp_directory_path() / ("bw_wayland_test_" + std::to_string(::getpid()));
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

  // The program in a Wayland session; leaks are not checked (the GL and Wayland libraries
  // keep allocations to the end), and the sound opens on SDL's silent driver.
  std::string underWayland(const std::string& session = "") const {
    return "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" SDL_AUDIODRIVER=dummy " + std::string(BW_SOURCE_DIR) +
           "/tests/wayland_session.sh " + session + " " + BW_BINARY + " --store " + (dir_ / "saved.db").string();
  }

  static bool has(const test_support::ProgramRun& run, const std::string& line) {
    const auto lines = run.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  fs::path dir_;
};

TEST_F(WaylandWindowTest, OpensNativelyAtTheSizeAskedForAndTouchesLandOnDesignPoints) {
  // 1000x700: scale 1.25 with bars of 50 above and below. The compositor gives the window
  // its size before the first frame, so the clicks of frame 4 meet it.
  const std::string script = write("clicks.txt",
                                   "wait 3\n"
                                   "click 500 350\n"
                                   "click 125 525\n"
                                   "wait 2\n"
                                   "close\n");
  const auto run = test_support::runShell(underWayland() + " --window 1000x700 --trace-touches --input-events " + script);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(has(run, "video: wayland")) << run.output;
  for (const char* line : {"touch ended 400.0 240.0", "touch ended 100.0 100.0"}) {
    EXPECT_TRUE(has(run, line)) << line << "\n" << run.output;
  }
  EXPECT_NE(run.output.find("first frame presented after"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("window closed after"), std::string::npos) << run.output;
}

TEST_F(WaylandWindowTest, FullscreenFillsTheOutputAndF11ComesBackToTheWindow) {
  // The compositor's output is 1024x768: full screen, the design screen is scaled by 1.28
  // with bars of 76.8 pixels above and below. After F11 the window is 800x480 again,
  // whenever the compositor answers: the test waits for the program to say so, then asks
  // it to quit (SIGTERM, which SDL makes a quit event). The script's own close, minutes
  // later, only bounds a run that went wrong.
  const std::string script = write("fullscreen.txt",
                                   "wait 3\n"
                                   "click 512 384\n"
                                   "click 128 96\n"
                                   "wait 2\n"
                                   "key f11\n"
                                   "wait 9000\n"
                                   "close\n");
  FILE* pipe = popen((underWayland() + " --fullscreen --trace-touches --input-events " + script + " 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  pid_t program = -1;
  bool sawFullscreenTouches = false, sentQuit = false;
  std::array<char, 4096> line{};
  while (std::fgets(line.data(), line.size(), pipe)) {
    const std::string text = line.data();
    output += text;
    if (text.rfind("wayland_session: program ", 0) == 0) program = std::atoi(text.c_str() + 25);
    if (text == "touch ended 100.0 465.0\n") sawFullscreenTouches = true;
    if (sawFullscreenTouches && !sentQuit && program > 0 && text == "window 800x480\n") {
      sentQuit = true;
      ::kill(program, SIGTERM);
    }
  }
  const int raw = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << output;
  EXPECT_NE(output.find("video: wayland"), std::string::npos) << output;
  EXPECT_NE(output.find("window 1024x768"), std::string::npos) << output;
  EXPECT_NE(output.find("touch ended 400.0 240.0"), std::string::npos) << output;
  EXPECT_TRUE(sentQuit) << "the window did not come back to 800x480 after F11\n" << output;
  EXPECT_NE(output.find("window closed after"), std::string::npos) << output;
}

TEST_F(WaylandWindowTest, ACompositorWithoutASeatIsSaidClearlyInsteadOfCrashing) {
  const auto run = test_support::runShell(underWayland("--no-seat") + " --frames 5");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("brindlewick: cannot open a window: the Wayland compositor offers no seat"),
            std::string::npos)
      << run.output;
}

}  // namespace
}  // namespace bw
