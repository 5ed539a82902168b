/*
 * Turns raw 64-bit draws into fractions and whole numbers, and holds the process's replaceable
 * generator.
 */
#include "services/random.h"

#include "services/service_slot.h"

namespace bw {

double MersenneRandom::fraction() {
  // 53 random bits -> [0, 1)
  return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
}

int MersenneRandom::integer(int lo, int hi) {
  // Returns without drawing, so a range of one value does not advance the sequence a replay
  // depends on.
  if (hi <= lo) return lo;
  // Widened before subtracting: the full int range has 2^32 values, which an int cannot hold.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
  // Rejection sampling keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t draw;
  do {
    draw = engine_();
  } while (draw >= limit);
  return static_cast<int>(lo + static_cast<std::int64_t>(draw % span));
}

namespace {
ServiceSlot<Random, MersenneRandom>& slot() {
  static ServiceSlot<Random, MersenneRandom> s;
  return s;
}
}  // namespace

Random& random() { return slot().get(); }
void setRandom(Random* replacement) { slot().set(replacement); }

}  // namespace bw
