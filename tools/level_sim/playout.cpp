#include "playout.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace bw::sim {
namespace {

// Shared between the parent and its workers: the next job to take, then every outcome in
// job order. Workers take jobs one at a time, so a busy core holds nobody up, and write
// each outcome straight into its place.
using JobCounter = std::atomic<std::size_t>;
constexpr std::size_t kOutcomesAt = 64;  // past the counter, aligned for any outcome
static_assert(sizeof(JobCounter) <= kOutcomesAt && kOutcomesAt % alignof(Outcome) == 0);
static_assert(JobCounter::is_always_lock_free, "workers share the job counter");
static_assert(std::is_trivially_copyable_v<Outcome>, "outcomes are written across processes");

}  // namespace

std::vector<Outcome> playAll(const std::vector<Job>& jobs, int workers, const PlayFn& play) {
  std::vector<Outcome> out(jobs.size());
  if (workers <= 1 || jobs.size() < 2) {
    for (std::size_t i = 0; i < jobs.size(); ++i) out[i] = play(jobs[i]);
    return out;
  }
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(workers), jobs.size());
  const std::size_t bytes = kOutcomesAt + jobs.size() * sizeof(Outcome);
  void* region = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (region == MAP_FAILED) throw std::runtime_error("playout: cannot share memory with the workers");
  auto* next = new (region) JobCounter(0);
  auto* slots = reinterpret_cast<Outcome*>(static_cast<char*>(region) + kOutcomesAt);
  std::fflush(nullptr);  // nothing buffered may be written twice by the children
  std::vector<pid_t> running;
  bool ok = true;
  for (std::size_t w = 0; w < count && ok; ++w) {
    const pid_t pid = ::fork();
    if (pid < 0) {
      ok = false;
      break;
    }
    if (pid == 0) {
      for (std::size_t i = next->fetch_add(1); i < jobs.size(); i = next->fetch_add(1))
        slots[i] = play(jobs[i]);
      ::_exit(0);
    }
    running.push_back(pid);
  }
  for (const pid_t pid : running) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
  }
  if (ok) std::copy(slots, slots + jobs.size(), out.begin());
  next->~JobCounter();
  ::munmap(region, bytes);
  if (!ok) throw std::runtime_error("playout: a worker process failed");
  return out;
}

Summary summarise(const std::vector<Outcome>& outcomes) {
  Summary s;
  for (const Outcome& o : outcomes) {
    ++s.games;
    s.wins += o.won ? 1 : 0;
    s.outOfTime += !o.won && o.secondsLeft <= 0 ? 1 : 0;
    s.meanScore += o.score;
    s.meanCardsLeft += o.cardsLeft;
    s.meanSecondsLeft += o.secondsLeft;
    s.meanDeals += o.deals;
  }
  if (s.games) {
    s.meanScore /= s.games;
    s.meanCardsLeft /= s.games;
    s.meanSecondsLeft /= s.games;
    s.meanDeals /= s.games;
  }
  return s;
}

}  // namespace bw::sim
