#pragma once
// The wall clock in whole seconds and the local calendar date. Nothing in the game reads
// time any other way, so tests and the automation runner can move both.
#include <cstdint>
#include <optional>
#include <string>

namespace bw {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t nowSeconds() const = 0;
  // The local date formatted with "%Y%m%d", for instance "20261223".
  virtual std::string localDate() const = 0;
};

class SystemClock final : public Clock {
 public:
  std::int64_t nowSeconds() const override;
  std::string localDate() const override;
};

// A clock that stands still until moved; the date is derived from its seconds (UTC)
// unless one is set explicitly.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::int64_t seconds = 0) : seconds_(seconds) {}
  std::int64_t nowSeconds() const override { return seconds_; }
  std::string localDate() const override;
  void set(std::int64_t seconds) { seconds_ = seconds; }
  void advance(std::int64_t seconds) { seconds_ += seconds; }
  void setDate(std::string yyyymmdd) { date_ = std::move(yyyymmdd); }

 private:
  std::int64_t seconds_;
  std::optional<std::string> date_;
};

// The process's clock; replaceable (nullptr restores the system clock).
Clock& clock();
void setClock(Clock* replacement);

}  // namespace bw
