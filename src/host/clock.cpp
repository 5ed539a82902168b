/*
 * Gives the game its time, from the system or from a clock moved by hand, and formats calendar
 * dates from it. Seconds are clamped to kEarliestSeconds and kLatestSeconds before a date is made
 * of them, and the system clock's reading is clamped as well. The process-wide clock sits in one
 * slot, which setClock fills and clock() reads.
 */
#include "host/clock.h"

#include <algorithm>
#include <ctime>

#include "core/console.h"
#include "host/service_slot.h"

namespace bw {
namespace {

std::string formatDate(std::int64_t seconds, bool local) {
  const auto t = static_cast<std::time_t>(std::clamp(seconds, kEarliestSeconds, kLatestSeconds));
  std::tm parts{};
  // The _r calls fill `parts` rather than a buffer shared between threads. They return null on
  // failure, and a fixed date then stands in.
  if (!(local ? localtime_r(&t, &parts) : gmtime_r(&t, &parts))) return "19700101";
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y%m%d", &parts);
  return buf;
}

ServiceSlot<Clock, SystemClock>& slot() {
  static ServiceSlot<Clock, SystemClock> s;
  return s;
}

}  // namespace

std::int64_t SystemClock::nowSeconds() const {
  const std::int64_t raw = source_ ? source_() : static_cast<std::int64_t>(std::time(nullptr));
  const std::int64_t used = std::clamp(raw, kEarliestSeconds, kLatestSeconds);
  // Said once: a clock that is off stays off, and the game reads it many times a second.
  if (used != raw && !reported_.exchange(true)) {
    console::log("clock: the system clock reads " + std::to_string(raw) +
                 " s, outside the times the game keeps (1970 to the end of 9999); " + std::to_string(used) +
                 " is used");
  }
  return used;
}

std::string SystemClock::localDate() const { return formatDate(nowSeconds(), true); }

void ManualClock::set(std::int64_t seconds) { seconds_ = std::clamp(seconds, kEarliestSeconds, kLatestSeconds); }

void ManualClock::advance(std::int64_t seconds) {
  // Both lie within +-kLatestSeconds here, so the sum cannot overflow.
  set(seconds_ + std::clamp(seconds, -kLatestSeconds, kLatestSeconds));
}

// A date set by hand stays in force even when the seconds move on.
std::string ManualClock::localDate() const { return date_ ? *date_ : formatDate(seconds_, false); }

Clock& clock() { return slot().get(); }
void setClock(Clock* replacement) { slot().set(replacement); }

}  // namespace bw
