#pragma once
// Plays many headless games at once: each job is one layout, one seed and one pace; the
// jobs are shared out over worker processes (the rules keep process-wide state such as
// the random generator, so one process plays one game at a time) and the outcomes are
// gathered in job order, so the result does not depend on the number of workers.
#include <cstdint>
#include <functional>
#include <vector>

namespace bw::sim {

struct Outcome {
  bool won = false;
  int score = 0;
  int cardsLeft = 0;       // cards still in the formation at the end
  double secondsLeft = 0;  // game clock left at the end
  int deals = 0;
  int matches = 0;
};

struct Job {
  int layout = 0;  // index into the caller's list
  std::uint64_t seed = 0;
  int pace = 0;    // index into the caller's paces
};

using PlayFn = std::function<Outcome(const Job&)>;

// Runs every job with up to `workers` processes (1 plays in this process).
std::vector<Outcome> playAll(const std::vector<Job>& jobs, int workers, const PlayFn& play);

struct Summary {
  int games = 0;
  int wins = 0;
  int outOfTime = 0;  // games the clock ended
  double meanScore = 0;
  double meanCardsLeft = 0;
  double meanSecondsLeft = 0;
  double meanDeals = 0;
  double winRate() const { return games ? static_cast<double>(wins) / games : 0; }
};
Summary summarise(const std::vector<Outcome>& outcomes);

}  // namespace bw::sim
