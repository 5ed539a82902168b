// Kills a process that writes progress to a SqliteStore and games to the history beside
// it, again and again at random moments, and after each kill checks the file: SQLite's
// integrity check passes, every write the writer had reported as done (setInt or setInts
// returned, a game added) is there, no value or game appears that was never written, the
// two values written together in one setInts are either both there or both not, every
// game reads back whole with its inputs, and the history's running totals add up to its games. The first writer starts on a file from before the
// history, so kills land in its migration too.
//
//   store_kill [KILLS [FOLDER]]
//
// KILLS defaults to 1000; FOLDER (default: a fresh one under the temporary folder, removed
// afterwards) holds the store. Prints one line per problem and a last line
// "store_kill: K kills, A acknowledged writes, G acknowledged games, L lost, I integrity failures"; the exit
// status is 0 only when nothing was lost or damaged.
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "history/history_table.h"
#include "history/replay_file.h"
#include "history/statistics.h"
#include "services/sqlite_store.h"

namespace {

namespace fs = std::filesystem;
using bw::SqliteStore;

constexpr int kKeys = 16;  // single writes cycle over k0..k15; pairs go to p0 and p1

std::string key(std::int64_t i) { return "k" + std::to_string(i % kKeys); }

// The game written for number i: its seed is i, its inputs follow from i.
bw::history::GameRecord gameFor(std::int64_t i) {
  bw::history::GameRecord g;
  g.level = static_cast<int>(1 + i % 10);
  g.seed = static_cast<std::uint64_t>(i);
  g.ticks = 4500;
  g.outcome = i % 7 == 3 ? bw::history::Outcome::OutOfTime : bw::history::Outcome::Won;
  g.score = static_cast<int>(i % 100000);
  g.cards = g.score;
  g.version = "kill";
  for (int e = 0; e < 1 + i % 50; ++e) g.events.push_back({e * 30, bw::history::ReplayEvent::Kind::Card, e % 52, e});
  return g;
}

bool isGame(std::int64_t i) { return i % 3 != 0 && i % 4 == 1; }

// The writer: numbers from `first` on; every third one is written as the pair p0, p1 in
// one transaction, some others as a game of the history, the rest to key(i). Each is
// reported on the pipe after the call returned, which is when the store promises it is
// on disk.
[[noreturn]] void writer(const fs::path& path, std::int64_t first, int ackFd) {
  auto opened = SqliteStore::open(path);
  if (!opened.store) _exit(3);
  bw::history::HistoryTable games(*opened.store);
  for (std::int64_t i = first;; ++i) {
    if (i % 3 == 0) {
      const bw::KeyValueStore::Entry pair[] = {{"p0", i}, {"p1", i}};
      opened.store->setInts(pair);
    } else if (isGame(i)) {
      bw::history::GameRecord g = gameFor(i);
      if (!games.add(g)) _exit(5);
    } else {
      opened.store->setInt(key(i), i);
    }
    if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
  }
}

std::string integrity(const fs::path& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open";
  }
  std::string result = "no answer";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return result;
}

bool readCount(const char* text, long& out) {
  const char* end = text + std::char_traits<char>::length(text);
  auto [at, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && at == end && out > 0;
}

}  // namespace

int main(int argc, char** argv) {
  long kills = 1000;
  if (argc > 3 || (argc >= 2 && !readCount(argv[1], kills))) {
    std::fprintf(stderr, "usage: store_kill [KILLS [FOLDER]], KILLS a whole number above 0\n");
    return 2;
  }
  const bool ownFolder = argc < 3;
  const fs::path folder = ownFolder ? fs::temp_directory_path() / ("bw-store-kill-" + std::to_string(getpid()))
                                    : fs::path(argv[2]);
  fs::create_directories(folder);
  const fs::path path = folder / "store.db";

  std::mt19937 rng(20261223);
  std::uniform_int_distribution<int> killAfterMs(0, 40);
  std::vector<std::int64_t> lastAcked(kKeys, -1);
  std::int64_t lastPair = -1;
  std::vector<std::int64_t> ackedGames;
  long games = 0;
  std::int64_t verifiedId = 0;
  std::int64_t next = 0;
  long acknowledged = 0, lost = 0, damaged = 0;
  for (long round = 0; round < kills; ++round) {
    int fds[2];
    if (pipe(fds) != 0) return 3;
    const pid_t pid = fork();
    if (pid < 0) return 3;
    if (pid == 0) {
      close(fds[0]);
      writer(path, next, fds[1]);
    }
    close(fds[1]);
    const auto readAcks = [&](int timeoutMs) {
      pollfd p{fds[0], POLLIN, 0};
      while (poll(&p, 1, timeoutMs) > 0) {
        std::int64_t i = 0;
        if (read(fds[0], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) return;
        if (i % 3 == 0) {
          lastPair = i;
        } else if (isGame(i)) {
          ackedGames.push_back(i);
        } else {
          lastAcked[static_cast<std::size_t>(i % kKeys)] = i;
        }
        next = std::max(next, i + 1);
        ++acknowledged;
        timeoutMs = 0;
      }
    };
    // The first round waits for a write however slow the machine is, so the checks
    // always have something to find; the others kill at any moment, even before the open.
    if (round == 0) readAcks(60'000);
    const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs(rng));
    while (std::chrono::steady_clock::now() < killAt) readAcks(1);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    readAcks(0);  // acknowledgements already in the pipe count too
    close(fds[0]);
    if (!WIFSIGNALED(status)) {
      std::printf("store_kill: round %ld: the writer ended by itself (status %d)\n", round, status);
      ++damaged;
      continue;
    }

    if (const std::string check = integrity(path); check != "ok") {
      std::printf("store_kill: round %ld: integrity check: %s\n", round, check.c_str());
      ++damaged;
      continue;
    }
    auto reopened = SqliteStore::open(path);
    if (!reopened.store) {
      std::printf("store_kill: round %ld: cannot reopen: %s\n", round, reopened.error.c_str());
      ++damaged;
      continue;
    }
    bw::KeyValueStore& s = *reopened.store;
    {
      // The history: every acknowledged game is there, whole; nothing else is.
      bw::history::HistoryTable table(*reopened.store);
      const auto kept = table.games();
      std::vector<std::int64_t> seeds;
      for (const auto& g : kept) {
        const auto i = static_cast<std::int64_t>(g.seed);
        // Each game is read whole once, in the round after it was written.
        bool sound = isGame(i);
        if (sound && g.id > verifiedId) {
          const auto whole = table.game(g.id);
          sound = whole && bw::history::replayText(*whole) == bw::history::replayText(gameFor(i));
          verifiedId = g.id;
        }
        if (!sound) {
          std::printf("store_kill: round %ld: game %lld (seed %lld) was never written so\n", round,
                      static_cast<long long>(g.id), static_cast<long long>(i));
          ++damaged;
        }
        seeds.push_back(i);
        next = std::max(next, i + 1);
      }
      // The running totals were written in each game's transaction: they add up to the games.
      if (!(table.statistics() == bw::history::buildStatistics(kept))) {
        std::printf("store_kill: round %ld: the history's running totals do not add up to its %zu games\n", round,
                    kept.size());
        ++damaged;
      }
      std::sort(seeds.begin(), seeds.end());
      for (const std::int64_t i : ackedGames) {
        if (!std::binary_search(seeds.begin(), seeds.end(), i)) {
          std::printf("store_kill: round %ld: the game of seed %lld was acknowledged but is gone\n", round,
                      static_cast<long long>(i));
          ++lost;
        }
      }
      games = static_cast<long>(ackedGames.size());
    }
    for (int k = 0; k < kKeys; ++k) {
      const std::int64_t stored = s.getInt(key(k), -1);
      if (stored < lastAcked[static_cast<std::size_t>(k)]) {
        std::printf("store_kill: round %ld: k%d holds %lld, %lld was acknowledged\n", round, k,
                    static_cast<long long>(stored), static_cast<long long>(lastAcked[static_cast<std::size_t>(k)]));
        ++lost;
      } else if (stored >= 0 && (stored % kKeys != k || stored % 3 == 0)) {
        std::printf("store_kill: round %ld: k%d holds %lld, which was never written there\n", round, k,
                    static_cast<long long>(stored));
        ++damaged;
      }
      if (stored >= 0) next = std::max(next, stored + 1);  // durable but unacknowledged moves on too
    }
    const std::int64_t p0 = s.getInt("p0", -1), p1 = s.getInt("p1", -1);
    if (p0 != p1) {
      std::printf("store_kill: round %ld: the pair was saved half: p0 %lld, p1 %lld\n", round,
                  static_cast<long long>(p0), static_cast<long long>(p1));
      ++damaged;
    } else if (p0 < lastPair) {
      std::printf("store_kill: round %ld: the pair holds %lld, %lld was acknowledged\n", round,
                  static_cast<long long>(p0), static_cast<long long>(lastPair));
      ++lost;
    }
    next = std::max(next, p0 + 1);
  }
  if (ownFolder) fs::remove_all(folder);
  std::printf("store_kill: %ld kills, %ld acknowledged writes, %ld acknowledged games, %ld lost, %ld integrity failures\n",
              kills, acknowledged, games, lost, damaged);
  return lost == 0 && damaged == 0 && acknowledged > 0 && games > 0 ? 0 : 1;
}
