/*
 * Logs one line for each life-cycle call and keeps no state of its own, so stop() can answer true
 * at once.
 */
#include "app/placeholder_start_screen.h"

#include <string>

#include "core/console.h"

namespace bw {

void PlaceholderStartScreen::start() { console::log("PlaceholderStartScreen:start"); }

bool PlaceholderStartScreen::stop() {
  console::log("PlaceholderStartScreen:stop");
  return true;
}

void PlaceholderStartScreen::destroy() { console::log("PlaceholderStartScreen:destroy"); }

void PlaceholderStartScreen::tick(long long frameIndex) {
  // Index 0 prints too, then 30, 60.
  if (frameIndex % 30 == 0) console::log("PlaceholderStartScreen:tick " + std::to_string(frameIndex));
}

}  // namespace bw
