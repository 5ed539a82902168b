// Plays the first levels with the automatic player at a person's pace (each game with its
// own seed and one of the people of human_player.h) and records every game in the history
// of the saved game FILE, as the program records a player's: a history to look at the
// statistics with.
//
//   history_fill FILE [ROUNDS [DATE]]
//
// ROUNDS (default 10) rounds over levels 1 to 12, each round one more pair of levels; the
// wall clock moves five minutes a game from 2025-12-24. With DATE (YYYY-MM-DD), also the
// daily deals of DATE, the three days before it and the sixth day before it. Prints
// "history_fill: N games".
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "core/console.h"
#include "data/level_list.h"
#include "game/auto_play.h"
#include "game/headless_session.h"
#include "history/daily.h"
#include "history/history_table.h"
#include "history/recorder.h"
#include "services/clock.h"
#include "services/sqlite_store.h"

int main(int argc, char** argv) {
  int rounds = 10;
  const auto until = argc == 4 ? bw::history::parseDate(argv[3]) : std::nullopt;
  if (argc < 2 || argc > 4 || (argc == 4 && !until) ||
      (argc == 3 && (std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), rounds).ec != std::errc() || rounds < 1 ||
                     rounds > 1000))) {
    std::fprintf(stderr, "usage: history_fill FILE [ROUNDS [YYYY-MM-DD]], ROUNDS 1 to 1000\n");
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
  // One game played to its end by the automatic player and recorded (as a daily deal's
  // when `daily` holds its date).
  const auto play = [&](int level, std::uint64_t seed, std::size_t pace, const std::string& daily) {
    bw::HeadlessSession game(levels, level, seed);
    game.game().setJournal(std::make_shared<bw::history::Recorder>(table, daily));
    game.start();
    bw::AutoPlayDriver driver(game, paces[pace % paces.size()], seed);
    while (!game.finished() && game.frameIndex() < 20000) {
      driver.beforeTick();
      game.tick();
    }
    clock.advance(300);
    ++games;
  };
  for (int round = 0; round < rounds; ++round) {
    for (int level = 1; level <= std::min(12, levels.size()) && level <= 4 + round * 2; ++level) {
      const std::uint64_t seed = 1000 + static_cast<std::uint64_t>(round) * 37 + static_cast<std::uint64_t>(level);
      play(level, seed, static_cast<std::size_t>(round + level), "");
    }
  }
  if (until) {
    namespace ch = std::chrono;
    const ch::sys_days untilDay{ch::year{until->year} / until->month / until->day};
    for (const int back : {6, 3, 2, 1, 0}) {
      const ch::year_month_day d{untilDay - ch::days{back}};
      const bw::history::Date date{static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
                                   static_cast<int>(static_cast<unsigned>(d.day()))};
      const auto deal = bw::history::dailyDeal(date);
      if (deal.level <= levels.size()) play(deal.level, deal.seed, static_cast<std::size_t>(back), bw::history::formatDate(date));
    }
  }
  bw::setClock(nullptr);
  std::printf("history_fill: %d games\n", games);
  return 0;
}
