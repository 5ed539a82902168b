#include "host/clock.h"

#include <ctime>

#include "host/service_slot.h"

namespace bw {
namespace {

std::string formatDate(std::time_t t, bool local) {
  std::tm parts{};
  if (local) {
    localtime_r(&t, &parts);
  } else {
    gmtime_r(&t, &parts);
  }
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y%m%d", &parts);
  return buf;
}

ServiceSlot<Clock, SystemClock>& slot() {
  static ServiceSlot<Clock, SystemClock> s;
  return s;
}

}  // namespace

std::int64_t SystemClock::nowSeconds() const { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string SystemClock::localDate() const { return formatDate(std::time(nullptr), true); }

std::string ManualClock::localDate() const {
  return date_ ? *date_ : formatDate(static_cast<std::time_t>(seconds_), false);
}

Clock& clock() { return slot().get(); }
void setClock(Clock* replacement) { slot().set(replacement); }

}  // namespace bw
