// Plays the first levels with the automatic player at a person's pace (each game with its
// own seed and one of the people of human_player.h) and records every game in the history
// of the saved game FILE, as the program records a player's: a history to look at the
// statistics with.
//
//   history_fill FILE [ROUNDS]
//
// ROUNDS (default 10) rounds over levels 1 to 12, each round one more pair of levels; the
// wall clock moves five minutes a game from 2025-12-24. Prints "history_fill: N games".
#include <charconv>
#include <cstdio>
#include <cstring>

#include "core/console.h"
#include "data/level_list.h"
#include "game/auto_play.h"
#include "game/headless_session.h"
#include "history/history_table.h"
#include "history/recorder.h"
#include "services/clock.h"
#include "services/sqlite_store.h"

int main(int argc, char** argv) {
  int rounds = 10;
  if (argc < 2 || argc > 3 ||
      (argc == 3 && (std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), rounds).ec != std::errc() || rounds < 1 ||
                     rounds > 1000))) {
    std::fprintf(stderr, "usage: history_fill FILE [ROUNDS], ROUNDS 1 to 1000\n");
    return 2;
  }
  bw::console::setSink([](std::string_view) {});
  const bw::LevelList& levels = bw::LevelList::cached(BW_SOURCE_DIR "/assets/data/Levels.json");
  auto opened = bw::SqliteStore::open(argv[1]);
  if (!opened.store) {
    std::fprintf(stderr, "history_fill: %s\n", opened.error.c_str());
    return 1;
  }
  bw::history::HistoryTable table(*opened.store);
  bw::ManualClock clock(1'766'534'400);  // 2025-12-24, midnight UTC
  bw::setClock(&clock);
  const auto paces = bw::humanPaces();
  int games = 0;
  for (int round = 0; round < rounds; ++round) {
    for (int level = 1; level <= std::min(12, levels.size()) && level <= 4 + round * 2; ++level) {
      const std::uint64_t seed = 1000 + static_cast<std::uint64_t>(round) * 37 + static_cast<std::uint64_t>(level);
      bw::HeadlessSession game(levels, level, seed);
      game.game().setJournal(std::make_shared<bw::history::Recorder>(table));
      game.start();
      bw::AutoPlayDriver driver(game, paces[static_cast<std::size_t>(round + level) % paces.size()], seed);
      while (!game.finished() && game.frameIndex() < 20000) {
        driver.beforeTick();
        game.tick();
      }
      clock.advance(300);
      ++games;
    }
  }
  bw::setClock(nullptr);
  std::printf("history_fill: %d games\n", games);
  return 0;
}
