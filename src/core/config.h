#pragma once
// Display settings of the application. The game itself relies only on the 800 by 480
// design size and one tick per frame; whether a host applies the rest is its own affair.
#include <string_view>

namespace bw::config {

struct Application {
  int designWidth = 800;
  int designHeight = 480;
  int fps = 60;
  std::string_view scale = "zoomStretch";
  bool maintainAspectRatio = true;
  bool disableScaling = true;
  int gameWidth = 755;
  int gameHeight = 600;
  std::string_view onKeyBack = "close";
  bool debugControls = false;
  bool debugGUI = false;
  bool debugdraw = false;
  bool delaySessionStart = false;
  bool displaystats = false;
  bool islocal = false;
  bool replayStoppedSession = false;
  bool stopFinishedSession = false;
  bool traceExternalCalls = false;
};

inline constexpr Application application{};

}  // namespace bw::config
