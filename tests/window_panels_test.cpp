// Every panel of the game as a player sees it in the window (the settings panel, the help,
// a toast, the coin shop and the quit question on the title; the daily reward, the
// buy-heart question and the coin shop on the map; the pause panel, the charms' coin shop
// and the result of a lost and of a won level in a game): opened twice, each time at rest
// after its entrance, the window's own pixels must equal the same scene rendered by
// the software screenshot path. A texture scaled for an early, small frame of a pop-in
// and reused at rest shows as blur in the window only, never in a screenshot; so the
// picture is taken from the window (the automation's `screenshot`), in the same frame as
// the software one, on a virtual display. The two paths may differ by the rounding of a
// tint (a unit or two); blur differs by tens.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "map_test_support.h"
#include "window_run.h"

namespace bw {
namespace {

namespace fs = std::filesystem;
using test_support::kMorning;

// How a panel opens, when it is at rest, and how it goes.
struct Panel {
  std::string name;
  std::string node;    // its path: the box it covers is compared
  std::string open;    // script lines that open it and wait until it rests
  std::string close;   // script lines that close it (and whatever it led to)
};

// One run of the program in the window: its options, the lines before the panels, the
// panels in turn (each opened twice).
struct WindowRun {
  std::string what;
  std::string options;
  std::string before;
  std::vector<Panel> panels;
  std::string window = "800x480";
  std::vector<std::pair<std::string, long long>> saved = {};  // the saved game it starts on
};

void PrintTo(const WindowRun& run, std::ostream* out) { *out << run.what << " at " << run.window; }

struct Picture {
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{nullptr, SDL_FreeSurface};
};

Picture load(const fs::path& file) {
  Picture p;
  if (SDL_Surface* raw = IMG_Load(file.c_str())) {
    p.surface.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(raw);
  }
  return p;
}

// How two pictures of one size differ inside a box: the largest difference of a channel,
// the root mean square difference (0..1), and the number and the box of the pixels that
// differ by more than `tolerance`.
struct Difference {
  int largest = 0;
  double rmse = 0;
  long differing = 0;
  SDL_Rect where{0, 0, 0, 0};
};

Difference compare(const SDL_Surface* a, const SDL_Surface* b, const SDL_Rect& box, int tolerance) {
  Difference d;
  double sum = 0;
  for (int y = box.y; y < box.y + box.h; ++y) {
    const auto* pa = static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch;
    const auto* pb = static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch;
    for (int x = box.x; x < box.x + box.w; ++x) {
      int most = 0;
      for (int k = 0; k < 3; ++k) {
        const int diff = std::abs(pa[x * 4 + k] - pb[x * 4 + k]);
        most = std::max(most, diff);
        sum += (diff / 255.0) * (diff / 255.0);
      }
      d.largest = std::max(d.largest, most);
      if (most <= tolerance) continue;
      ++d.differing;
      const SDL_Rect p{x, y, 1, 1};
      if (d.where.w == 0) {
        d.where = p;
      } else {
        SDL_UnionRect(&d.where, &p, &d.where);
      }
    }
  }
  d.rmse = std::sqrt(sum / (3.0 * box.w * box.h));
  return d;
}

// A tint is multiplied into a texture at rest and applied as the colour mod by the
// software render: a unit or two apart. Something still moving in a panel (the glint on
// a result star) is drawn in the window from a larger texture until it rests, so a few
// of its pixels may differ; a blurred panel differs at every edge (RMSE above 0.1).
constexpr int kRounding = 3;
constexpr double kMovingShare = 0.01;
constexpr double kMovingRmse = 0.01;

class WindowPanelsTest : public ::testing::TestWithParam<WindowRun> {
 protected:
  void SetUp() override {
    if (!test_support::haveXvfb()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
  }
};

TEST_P(WindowPanelsTest, EveryPanelAtRestInTheWindowMatchesTheSoftwareRender) {
  const WindowRun& run = GetParam();
  test_support::MapRunFolder folder;
  folder.save(run.saved);
  const fs::path dir = folder.storePath().parent_path();
  std::string script = run.before;
  for (const Panel& panel : run.panels) {
    for (int opening = 1; opening <= 2; ++opening) {
      const std::string shot = (dir / (panel.name + "-" + std::to_string(opening))).string();
      script += panel.open + "print " + panel.node + "\nscreenshot " + shot + "-window.png\nscreenshot " + shot + "-software.png software\n" +
                panel.close;
    }
  }
  std::ofstream(dir / "panels.txt") << script;
  const auto result = test_support::runInWindow("--store " + folder.storePath().string() + " --window " + run.window +
                                                " --script " + (dir / "panels.txt").string() + " " + run.options);
  ASSERT_EQ(result.status, 0) << result.output;
  // The panels' boxes, in the order printed.
  std::vector<SDL_Rect> boxes;
  for (const std::string& line : result.lines()) {
    const auto at = line.find(" box=");
    if (line.rfind("node ", 0) != 0 || at == std::string::npos) continue;
    double l = 0, b = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(line.c_str() + at + 5, "%lf,%lf,%lf,%lf", &l, &b, &w, &h), 4) << line;
    // Design points (y up) to the window's pixels: every window here is 5:3, no bars.
    const double k = std::stod(run.window) / 800.0;
    boxes.push_back({static_cast<int>(std::floor(l * k)), static_cast<int>(std::floor((480 - b - h) * k)),
                     static_cast<int>(std::ceil(w * k)), static_cast<int>(std::ceil(h * k))});
  }
  ASSERT_EQ(boxes.size(), run.panels.size() * 2) << result.output;
  std::size_t next = 0;
  for (const Panel& panel : run.panels) {
    for (int opening = 1; opening <= 2; ++opening) {
      const std::string shot = (dir / (panel.name + "-" + std::to_string(opening))).string();
      const Picture window = load(shot + "-window.png"), software = load(shot + "-software.png");
      ASSERT_TRUE(window.surface && software.surface) << shot << ": " << IMG_GetError();
      ASSERT_EQ(window.surface->w, software.surface->w);
      ASSERT_EQ(window.surface->h, software.surface->h);
      const SDL_Rect screen{0, 0, window.surface->w, window.surface->h};
      SDL_Rect box;
      ASSERT_TRUE(SDL_IntersectRect(&boxes[next++], &screen, &box)) << panel.name << " is not on the screen";
      const Difference d = compare(window.surface.get(), software.surface.get(), box, kRounding);
      const double share = static_cast<double>(d.differing) / (static_cast<double>(box.w) * box.h);
      EXPECT_TRUE(share <= kMovingShare && d.rmse <= kMovingRmse)
          << panel.name << ", opening " << opening << " (" << run.window << "): over the panel (" << box.x << ","
          << box.y << " " << box.w << "x" << box.h << ") " << share * 100 << "% of the pixels differ by more than "
          << kRounding << " (up to " << d.largest << ", RMSE " << d.rmse << ") in " << d.where.x << "," << d.where.y
          << " " << d.where.w << "x" << d.where.h;
    }
  }
}

const std::string kMapDay = "clock set " + std::to_string(kMorning) + "\nstart\n";
// The help of the first level-1 game is seen: the levels here start straight away.
const std::string kToTheMap = "tap gameStartBtn\nwait 30\n";

std::vector<WindowRun> windowRuns() {
  const std::vector<Panel> title = {
      {"settings", "ControlPanel", "tap settingBtn\nwait 8\n", "tap settingBtn\nwait 8\n"},
      {"help", "HelpDialog", "dialog help\nwait 8\n", "back\nwait 4\n"},
      {"toast", "MessageDialog", "dialog toast \"A toast\"\nwait 12\n", "wait 40\n"},
      {"coinshop", "BuyGold", "dialog shop\nwait 14\n", "back\nwait 4\n"},
      // The two-button question: Escape on the title asks whether to quit.
      {"question", "Dialog", "key escape\nwait 14\n", "key escape\nwait 4\n"},
      {"options", "OptionsPanel", "tap settingBtn\nwait 8\ntap optionsBtn\nwait 14\n",
       "back\nwait 4\ntap settingBtn\nwait 8\n"},
  };
  const std::vector<Panel> map = {
      // The morning's draw offers the daily reward at every visit until it is taken.
      {"dailyreward", "DailyReward", "wait 12\n", "tap menuBtn\nwait 40\n" + kToTheMap},
      {"buyheart", "Dialog", "tap controlbuttons/buyHeartBtn\nwait 14\n", "back\nwait 4\n"},
      {"mapcoinshop", "BuyGold", "tap controlbuttons/buyGoldBtn\nwait 14\n", "back\nwait 4\n"},
  };
  // The level played again from the map after each result.
  const std::string again = "tap nextlevelBtn\nwait 40\ntap btn3\nwait 40\n";
  const std::vector<Panel> game = {
      {"pause", "Paused", "tap pauseBtn\nwait 14\n", "tap main/resumeBtn\nwait 10\n"},
      // No coins: the frozen clock opens the charms' coin shop.
      {"charmshop", "BuyGold", "tap charm3\nwait 14\n", "tap BuyGold/main/closeBtn\nwait 10\n"},
      {"result-lost", "PopupResult", "finish lost 6300 6300 0 0\nwait 40\n", again},
      {"result-won", "PopupResult", "finish won 28650 20250 1400 7000\nwait 90\n", again},
  };
  // Level 3 is open on the map, so its button plays it again.
  const std::vector<std::pair<std::string, long long>> levelThreeOpen = {{"o3", 1}, {"first_open", 1}};
  return {
      {"title", "--bridge sandbox --channel paypal", kMapDay + "wait 40\n", title},
      {"title_large", "--bridge sandbox --channel paypal", kMapDay + "wait 40\n", title, "1200x720"},
      {"map", "--bridge sandbox --channel mm --map", kMapDay + "wait 30\n", map},
      {"map_large", "--bridge sandbox --channel mm --map", kMapDay + "wait 30\n", map, "1280x768"},
      {"game", "--bridge sandbox --channel paypal --level 3 --seed 11", kMapDay + "wait 30\n", game, "800x480",
       levelThreeOpen},
      {"game_large", "--bridge sandbox --channel paypal --level 3 --seed 11", kMapDay + "wait 30\n", game, "1200x720",
       levelThreeOpen},
  };
}

INSTANTIATE_TEST_SUITE_P(Panels, WindowPanelsTest, ::testing::ValuesIn(windowRuns()),
                         [](const ::testing::TestParamInfo<WindowRun>& param) { return param.param.what; });

// The world map scrolled in the window, whose frames move the pixels already drawn in the
// scroll view and draw only the strip coming in and the HUD over it: in the middle of a
// drag, of the glide after it, of the wheel's and the keys' glides and at rest, the
// window's pixels equal the same frame drawn whole by the software screenshot path, all
// over the screen (but for the rounding of the window's layout of pixels: a few units),
// with every level starred and the chests waiting.
class WindowScrollTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (!test_support::haveXvfb()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
  }
};

TEST_P(WindowScrollTest, TheMapScrolledInTheWindowMatchesTheSoftwareRender) {
  const std::string window = GetParam();
  test_support::MapRunFolder folder;
  std::vector<std::pair<std::string, long long>> saved = {{"first_open", 1}};
  for (int level = 1; level <= 230; ++level) {
    saved.emplace_back("s" + std::to_string(level), 3);
    saved.emplace_back("o" + std::to_string(level), 1);
  }
  saved.emplace_back("login" + test_support::dateOf(kMorning), 1);
  folder.save(saved);
  const fs::path dir = folder.storePath().parent_path();
  const std::vector<std::pair<std::string, std::string>> moments = {
      {"drag", "touch began 700,240\nwait 1\ntouch moved 640,238\nwait 1\ntouch moved 571.3,236\nwait 1\n"},
      {"dragged", "touch moved 420.6,230\nwait 1\ntouch ended 380,229\nwait 1\n"},
      {"glide", "wait 3\n"},
      {"wheel", "wheel -2\nwait 4\n"},
      {"end", "key end\nwait 5\n"},
      {"home", "key home\nwait 7\n"},
      {"rest", "wait 90\n"},
  };
  std::string script = kMapDay + "wait 30\n";
  for (const auto& [name, lines] : moments) {
    const std::string shot = (dir / name).string();
    script += lines + "screenshot " + shot + "-window.png\nscreenshot " + shot + "-software.png software\n";
  }
  std::ofstream(dir / "scroll.txt") << script;
  const auto result = test_support::runInWindow("--map --store " + folder.storePath().string() + " --window " + window +
                                                " --script " + (dir / "scroll.txt").string());
  ASSERT_EQ(result.status, 0) << result.output;
  for (const auto& [name, lines] : moments) {
    const Picture inWindow = load(dir / (name + "-window.png")), software = load(dir / (name + "-software.png"));
    ASSERT_TRUE(inWindow.surface && software.surface) << name << ": " << IMG_GetError();
    ASSERT_EQ(inWindow.surface->w, software.surface->w);
    ASSERT_EQ(inWindow.surface->h, software.surface->h);
    const SDL_Rect screen{0, 0, inWindow.surface->w, inWindow.surface->h};
    constexpr int kLayoutRounding = 8;
    const Difference d = compare(inWindow.surface.get(), software.surface.get(), screen, kLayoutRounding);
    EXPECT_EQ(d.differing, 0) << name << " (" << window << "): " << d.differing << " pixels differ by more than "
                              << kLayoutRounding << " (up to " << d.largest << ") in " << d.where.x << "," << d.where.y
                              << " " << d.where.w << "x" << d.where.h;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowScrollTest, ::testing::Values("800x480", "1920x1080"),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           return "window_" + param.param.substr(0, param.param.find('x'));
                         });

}  // namespace
}  // namespace bw
