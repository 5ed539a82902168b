#pragma once
// Small boards for the rules tests: layout texts from slot lists, and a random generator
// that plays back a script of draws.
#include <string>
#include <utility>
#include <vector>

#include "services/random.h"

namespace bw::testing_rules {

// A 7x13 layout text with the given (row, column) slots.
inline std::string layoutText(const std::vector<std::pair<int, int>>& slots) {
  std::string text = "1::";
  for (int r = 1; r <= 7; ++r) {
    for (int c = 1; c <= 13; ++c) {
      bool slot = false;
      for (auto [sr, sc] : slots) slot = slot || (sr == r && sc == c);
      text += std::string(c > 1 ? "," : "") + (slot ? "1" : "0");
    }
    if (r < 7) text += ":";
  }
  return text;
}

// Draws a fixed function of the range; installed as random() while it lives.
class ScriptedRandom final : public Random {
 public:
  enum class Pick { Low, High };
  explicit ScriptedRandom(Pick pick) : pick_(pick) { setRandom(this); }
  ~ScriptedRandom() override { setRandom(nullptr); }
  void seed(std::uint64_t) override {}
  int integer(int lo, int hi) override { return pick_ == Pick::Low ? lo : hi; }
  double fraction() override { return 0; }

 private:
  Pick pick_;
};

}  // namespace bw::testing_rules
