/*
 * Supplies the time and the calendar date, kept within a fixed range of seconds. The system clock
 * derives everything from its milliseconds: seconds are floored from them, and the local date is
 * formatted from those seconds. The manual clock instead holds a second count that set and advance
 * change. A process-wide slot decides which clock callers get.
 */
#include "services/clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "core/console.h"
#include "services/service_slot.h"

namespace bw {
namespace {

// Clamps first, so the conversion works on a bounded year; the result is eight digits such as
// "19700101", which also serves when the conversion fails.
std::string formatDate(std::int64_t seconds, bool local) {
  const auto t = static_cast<std::time_t>(std::clamp(seconds, kEarliestSeconds, kLatestSeconds));
  std::tm parts{};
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
  // Floored, as milliseconds are: the two never disagree on the second.
  const std::int64_t ms = nowMilliseconds();
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

std::int64_t SystemClock::nowMilliseconds() const {
  constexpr std::int64_t kEarliestMs = kEarliestSeconds * 1000, kLatestMs = kLatestSeconds * 1000 + 999;
  std::int64_t raw = 0;
  bool outside = false;
  if (source_) {
    const std::int64_t seconds = source_();
    // Tested in whole seconds, before the multiplication, so an extreme source value cannot
    // overflow.
    outside = seconds < kEarliestSeconds || seconds > kLatestSeconds;
    raw = std::clamp(seconds, kEarliestSeconds, kLatestSeconds) * 1000;
    // A reading past the end becomes the last millisecond of the last second, matching the final
    // clamp.
    if (outside) raw = seconds < kEarliestSeconds ? kEarliestMs : kLatestMs;
  } else {
    raw = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
    outside = raw < kEarliestMs || raw > kLatestMs;
  }
  const std::int64_t used = std::clamp(raw, kEarliestMs, kLatestMs);
  // Said once: a clock that is off stays off, and the game reads it many times a second.
  if (outside && !reported_.exchange(true)) {
    const std::int64_t rawSeconds = source_ ? source_() : raw / 1000;
    console::log("clock: the system clock reads " + std::to_string(rawSeconds) +
                 " s, outside the times the game keeps (1970 to the end of 9999); " + std::to_string(used / 1000) +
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

// A set date wins over the seconds; otherwise the date is in UTC and does not vary with the
// machine's time zone.
std::string ManualClock::localDate() const { return date_ ? *date_ : formatDate(seconds_, false); }

Clock& clock() { return slot().get(); }
void setClock(Clock* replacement) { slot().set(replacement); }

}  // namespace bw
