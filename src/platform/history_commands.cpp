/*
 * Carries out the command-line requests that concern recorded games, before the game itself
 * starts. runHistoryCommand opens the saved-game file read only, prints statistics or writes one
 * replay file, and hands back an exit status. prepareReplay loads a replay file and leaves it as
 * the pending replay for the game screen. In both, an empty result tells the caller to carry on
 * with start-up.
 */
#include "platform/history_commands.h"

#include <cstdio>
#include <memory>
#include <string>

#include "core/console.h"
#include "history/daily.h"
#include "history/history_table.h"
#include "history/replay_file.h"
#include "history/statistics.h"
#include "services/sqlite_store.h"
#include "view/replay_player.h"

namespace bw {
namespace {
// Returning the status lets a caller report and leave in one statement.
int failWith(const std::string& why) {
  std::fprintf(stderr, "brindlewick: %s\n", why.c_str());
  return kUsageExitCode;
}
}  // namespace

std::optional<int> runHistoryCommand(const Options& options) {
  if (!options.stats && !options.exportWhich) return std::nullopt;
  // What the history says of itself (a newer table, rows left out) goes to stderr, so the
  // CSV on stdout stays clean.
  const console::Sink previous = console::setSink([](std::string_view line) {
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  });
  // Puts the earlier sink back on every return path. It is declared before the table, so the table
  // is destroyed first, while messages still go to stderr.
  struct Restore {
    console::Sink sink;
    ~Restore() { console::setSink(std::move(sink)); }
  } restore{previous};
  const std::filesystem::path path = options.store ? std::filesystem::path(*options.store) : defaultStorePath();
  if (path.empty()) return failWith("no saved game to read (" + whyNoStorePath() + ")");
  std::string why;
  auto table = history::HistoryTable::readOnly(path, &why);
  if (!table) return failWith(why);
  if (options.stats) {
    if (options.csv) {
      std::fputs((std::string(history::kCsvHeader) + "\n").c_str(), stdout);
      std::fputs(history::csvLines(table->games()).c_str(), stdout);
    } else {
      std::fputs(history::summaryText(table->summaries()).c_str(), stdout);
      std::fputs(history::dailyText(history::dailySummary(table->dailyGames(), history::today())).c_str(), stdout);
    }
    return 0;
  }
  // The option parser lets through only "last" or a whole number from 1 up, so stoll gets valid
  // digits, and an id of 0 can only come from lastId.
  const std::int64_t id = *options.exportWhich == "last" ? table->lastId() : std::stoll(*options.exportWhich);
  if (id == 0) return failWith("no game is recorded in " + path.string());
  const auto game = table->game(id);
  if (!game) return failWith("no game " + std::to_string(id) + " is recorded in " + path.string());
  // The parser sets exportFile together with exportWhich, so it can be dereferenced here.
  if (!history::writeReplayFile(*options.exportFile, *game, &why)) return failWith(why);
  std::printf("brindlewick: game %lld (level %d, %s, score %d) written to %s\n", static_cast<long long>(id),
              game->level, std::string(history::outcomeName(game->outcome)).c_str(), game->score,
              options.exportFile->c_str());
  return 0;
}

std::optional<int> prepareReplay(const Options& options) {
  if (!options.replay) return std::nullopt;
  const history::ParsedReplay parsed = history::readReplayFile(*options.replay);
  if (!parsed.game) return failWith("--replay " + *options.replay + ": " + parsed.error);
  // The record is copied into shared ownership, since the parsed result ends with this function.
  setPendingReplay(std::make_shared<const history::GameRecord>(*parsed.game));
  return std::nullopt;
}

}  // namespace bw
