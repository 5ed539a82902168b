#include "host/clock.h"

#include <ctime>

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

Clock*& replacementSlot() {
  static Clock* slot = nullptr;
  return slot;
}

}  // namespace

std::int64_t SystemClock::nowSeconds() const { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string SystemClock::localDate() const { return formatDate(std::time(nullptr), true); }

std::string ManualClock::localDate() const {
  return date_ ? *date_ : formatDate(static_cast<std::time_t>(seconds_), false);
}

Clock& clock() {
  static SystemClock system;
  Clock* c = replacementSlot();
  return c ? *c : system;
}

void setClock(Clock* replacement) { replacementSlot() = replacement; }

}  // namespace bw
