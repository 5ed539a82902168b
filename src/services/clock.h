#pragma once
// The wall clock in whole seconds (and milliseconds) and the local calendar date. Nothing in the game reads
// time any other way, so tests and the automation runner can move both.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace bw {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t nowSeconds() const = 0;
  // The same moment in milliseconds (nowSeconds() is this divided by 1000, rounded down),
  // so a screen showing whole seconds can tell when the next one begins.
  virtual std::int64_t nowMilliseconds() const { return nowSeconds() * 1000; }
  // The local date formatted with "%Y%m%d", for instance "20261223".
  virtual std::string localDate() const = 0;
};

// The times a clock can stand at: from 1970 to the last second of the year 9999, so the
// date always has four digits and a move of the clock can never overflow.
inline constexpr std::int64_t kEarliestSeconds = 0;
inline constexpr std::int64_t kLatestSeconds = 253402300799;  // 9999-12-31 23:59:59 UTC

// The system's clock within the range above: a system clock before 1970 or after 9999
// reads as the nearer end, which the console says once.
class SystemClock final : public Clock {
 public:
  // `source` stands in for the system's reading (tests); null reads the system clock.
  using Source = std::int64_t (*)();
  explicit SystemClock(Source source = nullptr) : source_(source) {}
  std::int64_t nowSeconds() const override;
  std::int64_t nowMilliseconds() const override;
  std::string localDate() const override;

 private:
  Source source_;
  mutable std::atomic<bool> reported_{false};
};

// A clock that stands still until moved; the date is derived from its seconds (UTC)
// unless one is set explicitly. Moves beyond the range above stop at its ends.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::int64_t seconds = 0) { set(seconds); }
  std::int64_t nowSeconds() const override { return seconds_; }
  std::int64_t nowMilliseconds() const override { return seconds_ * 1000 + millis_; }
  std::string localDate() const override;
  // Moves to the whole second (the part of a second set last stays).
  void set(std::int64_t seconds);
  // The part of the current second, 0 to 999 milliseconds (clamped).
  void setMillisecond(int millis) { millis_ = millis < 0 ? 0 : millis > 999 ? 999 : millis; }
  void advance(std::int64_t seconds);
  void setDate(std::string yyyymmdd) { date_ = std::move(yyyymmdd); }

 private:
  std::int64_t seconds_ = 0;
  int millis_ = 0;
  std::optional<std::string> date_;
};

// The process's clock; replaceable (nullptr restores the system clock).
Clock& clock();
void setClock(Clock* replacement);

}  // namespace bw
