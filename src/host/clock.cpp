#include "host/clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "host/service_slot.h"

namespace bw {
namespace {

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
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string SystemClock::localDate() const { return formatDate(std::time(nullptr), true); }

void ManualClock::set(std::int64_t seconds) { seconds_ = std::clamp(seconds, kEarliestSeconds, kLatestSeconds); }

void ManualClock::advance(std::int64_t seconds) {
  // Both lie within +-kLatestSeconds here, so the sum cannot overflow.
  set(seconds_ + std::clamp(seconds, -kLatestSeconds, kLatestSeconds));
}

std::string ManualClock::localDate() const { return date_ ? *date_ : formatDate(seconds_, false); }

Clock& clock() { return slot().get(); }
void setClock(Clock* replacement) { slot().set(replacement); }

}  // namespace bw
