#include "playout.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace bw::sim {
namespace {

bool writeAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool readAll(int fd, void* data, std::size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = ::read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::vector<Outcome> playAll(const std::vector<Job>& jobs, int workers, const PlayFn& play) {
  std::vector<Outcome> out(jobs.size());
  if (workers <= 1 || jobs.size() < 2) {
    for (std::size_t i = 0; i < jobs.size(); ++i) out[i] = play(jobs[i]);
    return out;
  }
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(workers), jobs.size());
  std::fflush(nullptr);  // nothing buffered may be written twice by the children
  struct Worker {
    pid_t pid;
    int fd;
  };
  std::vector<Worker> running;
  for (std::size_t w = 0; w < count; ++w) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("playout: pipe failed");
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("playout: fork failed");
    if (pid == 0) {
      ::close(fds[0]);
      // Worker w plays jobs w, w + count, w + 2 count, ... and writes them in that order.
      for (std::size_t i = w; i < jobs.size(); i += count) {
        Outcome o = play(jobs[i]);
        if (!writeAll(fds[1], &o, sizeof o)) ::_exit(3);
      }
      ::close(fds[1]);
      ::_exit(0);
    }
    ::close(fds[1]);
    running.push_back({pid, fds[0]});
  }
  bool ok = true;
  for (std::size_t w = 0; w < running.size(); ++w) {
    for (std::size_t i = w; i < jobs.size() && ok; i += count) ok = readAll(running[w].fd, &out[i], sizeof(Outcome));
    ::close(running[w].fd);
  }
  for (const Worker& worker : running) {
    int status = 0;
    ::waitpid(worker.pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
  }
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
