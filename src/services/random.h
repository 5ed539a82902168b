#pragma once
// The seedable pseudo-random generator of the host: whole numbers in an inclusive range
// and fractions in [0, 1). The rules draw only through this seam, so tests and the
// automation runner can seed it and replay a game exactly.
#include <cstdint>
#include <random>

namespace bw {

class Random {
 public:
  virtual ~Random() = default;
  virtual void seed(std::uint64_t seed) = 0;
  // A whole number from lo to hi, both included (lo when hi < lo).
  virtual int integer(int lo, int hi) = 0;
  // A fraction in [0, 1).
  virtual double fraction() = 0;
};

// Mersenne Twister behind the interface; the same seed gives the same draws on every
// machine (no std:: distributions, whose output differs between libraries).
class MersenneRandom final : public Random {
 public:
  explicit MersenneRandom(std::uint64_t seed = 5489u) : engine_(seed) {}
  void seed(std::uint64_t seed) override { engine_.seed(seed); }
  int integer(int lo, int hi) override;
  double fraction() override;

 private:
  std::mt19937_64 engine_;
};

// The process's generator; replaceable for tests (nullptr restores the built-in one).
Random& random();
void setRandom(Random* replacement);

}  // namespace bw
