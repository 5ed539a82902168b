// The history of games: its table beside the keys in the saved-game file (the migration of
// a file from before it, a newer or foreign table left alone), one record a game for every
// way a game ends, and the replay file read as the outside input it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/console.h"
#include "data/level_list.h"
#include "game/headless_session.h"
#include "history/history_table.h"
#include "history/recorder.h"
#include "history/replay_check.h"
#include "history/replay_file.h"
#include "history/statistics.h"
#include "paced_player.h"
#include "saved_game_file.h"
#include "services/sqlite_store.h"

namespace bw::history {
namespace {

namespace fs = std::filesystem;

// Works on one saved-game file from two sides: through the store and the table, as the program
// does, and through sql(), which reads and edits it from outside. The console is captured for the
// whole test, so a failure can show what was reported.
class HistoryFile : public test_support::SavedGameFileTest {
 protected:
  // A won game whose fields hold values that are easy to lose on the way through the table: a seed
  // past the signed range, two charms, inputs with and without an id.
  static GameRecord sample() {
    GameRecord g;
    g.startedAt = 1'766'620'800;
    g.level = 4;
    g.seed = 18'000'000'000'000'000'000ull;  // above the signed range: kept as it is
    g.ticks = 4200;
    g.outcome = Outcome::Won;
    // The parts below add up to the score: 20000 + 3650 + 5000 = 28650.
    g.score = 28650;
    g.cards = 20000;
    g.timeBonus = 3650;
    g.clearanceBonus = 5000;
    g.stars = 3;
    g.charms = "reroll+freeze";
    g.coinsBefore = 120;
    g.coinsAfter = 60;
    g.heartsBefore = 5;
    g.heartsAfter = 5;
    g.version = "0.1.0";
    // The last input lies at tick 5000000, far past the 4200 ticks of the game, which puts large
    // numbers through the packed form. The table takes that, but the parser of the replay text
    // refuses a tick past the end, so this record suits comparing texts and not parsing them.
    g.events = {{62, ReplayEvent::Kind::Card, 14, 0}, {80, ReplayEvent::Kind::Deck, -1, 340},
                {300, ReplayEvent::Kind::Charm, 3, 340}, {5000000, ReplayEvent::Kind::Pause, -1, 99'999'999}};
    return g;
  }

  std::string consoleText() const {
    std::string all;
    for (const auto& l : console_.lines()) all += l + "\n";
    return all;
  }
  console::Capture console_;
};

TEST_F(HistoryFile, AFileFromBeforeTheHistoryKeepsEveryKeyAndGainsTheTable) {
  // Today's file: the key table only, schema version 0.
  {
    auto store = SqliteStore::open(path_).store;
    ASSERT_TRUE(store);
    store->setInt("usercoins", 345);
    store->setInt("s12", 3);
    store->setInt("h12", 41000);
  }
  ASSERT_EQ(sql("PRAGMA user_version"), "0\n");
  const std::string keysBefore = sql("SELECT key, value FROM kv ORDER BY key");
  {
    auto opened = openStoreFile(path_, StoreOrigin::Named);
    auto* store = dynamic_cast<SqliteStore*>(opened.get());
    ASSERT_NE(store, nullptr) << consoleText();
    HistoryTable table(*store);
    EXPECT_EQ(table.status(), HistoryTable::Status::Ready);
    GameRecord g = sample();
    ASSERT_TRUE(table.add(g));
    EXPECT_EQ(g.id, 1);
  }
  EXPECT_EQ(sql("PRAGMA user_version"), "2\n");
  EXPECT_EQ(sql("SELECT key, value FROM kv ORDER BY key"), keysBefore);
  EXPECT_EQ(sql("PRAGMA integrity_check"), "ok\n");
  // Opened again (the next start): the table is read as written, with its inputs.
  auto store = SqliteStore::open(path_).store;
  ASSERT_TRUE(store) << consoleText();
  HistoryTable table(*store);
  const auto back = table.game(1);
  ASSERT_TRUE(back);
  const GameRecord want = sample();
  EXPECT_EQ(back->seed, want.seed);
  EXPECT_EQ(back->charms, want.charms);
  EXPECT_EQ(back->daily, "");
  // The replay text covers the inputs as well, so one comparison shows that they came back from
  // their packed form in order.
  EXPECT_EQ(replayText(*back), replayText(want));
  EXPECT_EQ(table.games().size(), 1u);
  EXPECT_TRUE(table.games()[0].events.empty());  // the list leaves the inputs out
}

TEST_F(HistoryFile, ANewerOrForeignHistoryIsLeftAsItIsAndTheKeysStillWork) {
  const struct {
    const char* name;
    const char* setup;
    HistoryTable::Status status;
  } cases[] = {
      {"newer version", "PRAGMA user_version = 7", HistoryTable::Status::Newer},
      {"table of another shape", "CREATE TABLE games (x TEXT); INSERT INTO games VALUES ('theirs')",
       HistoryTable::Status::Damaged},
      {"totals of another shape", "CREATE TABLE games_totals (x TEXT); INSERT INTO games_totals VALUES ('theirs')",
       HistoryTable::Status::Damaged},
  };
  for (const auto& c : cases) {
    // The framework has already run SetUp once before the body; calling it again for each case is
    // meant to keep one case's tables and version number out of the next. Both hooks must
    // therefore bear being called more than once.
    SetUp();
    { ASSERT_TRUE(SqliteStore::open(path_).store); }
    sql(std::string("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);") + c.setup);
    // Version, schema and the rows of games go into one text, so the comparison at the end catches
    // a change to any of them.
    const std::string before = sql("PRAGMA user_version") + sql("SELECT * FROM sqlite_schema") + sql("SELECT * FROM games");
    // Reports from the setup are dropped here, or the check below that the report comes once could
    // count them too.
    console_.clear();
    auto store = SqliteStore::open(path_).store;
    ASSERT_TRUE(store) << c.name << ": " << consoleText();
    HistoryTable table(*store);
    EXPECT_EQ(table.status(), c.status) << c.name;
    GameRecord g = sample();
    EXPECT_FALSE(table.add(g)) << c.name;
    EXPECT_FALSE(table.add(g)) << c.name;
    EXPECT_TRUE(table.games().empty()) << c.name;
    // Said once, however often it is asked.
    const std::string text = consoleText();
    // The next check needs this one: if the text were missing, find and rfind would both give npos
    // and compare equal.
    EXPECT_NE(text.find("history: the game history in"), std::string::npos) << c.name;
    EXPECT_EQ(text.find("history: the game history in"), text.rfind("history: the game history in")) << c.name;
    store->setInt("usercoins", 9);
    EXPECT_EQ(store->getInt("usercoins", 0), 9) << c.name;
    store.reset();
    EXPECT_EQ(sql("PRAGMA user_version") + sql("SELECT * FROM sqlite_schema") + sql("SELECT * FROM games"), before)
        << c.name;
    TearDown();
  }
}

TEST_F(HistoryFile, TheStatisticsReadTheSameGamesThroughTheirIndex) {
  {
    auto store = SqliteStore::open(path_).store;
    ASSERT_TRUE(store);
    HistoryTable table(*store);
    // Levels run 1, 2, 1, 2, 1 and scores 0 to 400; the odd turns, 1 and 3, are won, which gives
    // the two wins expected at the end.
    for (int i = 0; i < 5; ++i) {
      GameRecord g = sample();
      g.level = 1 + i % 2;
      g.score = 100 * i;
      g.outcome = i % 2 ? Outcome::Won : Outcome::Left;
      ASSERT_TRUE(table.add(g));
    }
  }
  sql("DROP INDEX games_summary");  // gone: the next start makes it again
  auto store = SqliteStore::open(path_).store;
  ASSERT_TRUE(store) << consoleText();
  HistoryTable table(*store);
  EXPECT_NE(sql("SELECT name FROM sqlite_schema WHERE type = 'index'").find("games_summary"), std::string::npos);
  const auto full = table.games();
  const auto brief = table.summaries();
  ASSERT_EQ(brief.size(), full.size());
  for (std::size_t i = 0; i < full.size(); ++i) {
    EXPECT_EQ(brief[i].id, full[i].id);
    EXPECT_EQ(brief[i].level, full[i].level);
    EXPECT_EQ(brief[i].outcome, full[i].outcome);
    EXPECT_EQ(brief[i].score, full[i].score);
    EXPECT_EQ(brief[i].ticks, full[i].ticks);
    EXPECT_EQ(brief[i].stars, full[i].stars);
  }
  EXPECT_EQ(buildStatistics(brief).totals.wins, 2);
}

TEST_F(HistoryFile, RowsOutOfWhatTheGameWritesAreLeftOutAndLeftAlone) {
  auto store = SqliteStore::open(path_).store;
  ASSERT_TRUE(store);
  HistoryTable table(*store);
  GameRecord g = sample();
  ASSERT_TRUE(table.add(g));
  ASSERT_TRUE(table.add(g));
  // Row 1 gets an outcome name that is not known, row 2 a block of inputs that does not unpack.
  sql("UPDATE games SET outcome = 'flew away' WHERE id = 1; UPDATE games SET events = x'ffffffff' WHERE id = 2");
  // The lists do not unpack the inputs, so row 2 still appears in them while row 1 drops out.
  // Asking for a single game needs its inputs, so there both fail.
  const auto all = table.games();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].id, 2);
  ASSERT_EQ(table.summaries().size(), 1u);
  EXPECT_EQ(table.summaries()[0].id, 2);
  EXPECT_FALSE(table.game(1));
  EXPECT_FALSE(table.game(2));  // its inputs do not unpack
  // Skipping a row must not delete or mend it: the edited outcome is still in the file.
  EXPECT_EQ(sql("SELECT outcome FROM games ORDER BY id"), "flew away\nwon\n");
}

// Every way a game ends gives one record, written when it ends and not before.
TEST(HistoryRecord, EveryEndOfAGameIsRecordedOnce) {
  console::Capture quiet;
  const LevelList& levels = LevelList::cached(BW_SOURCE_DIR "/assets/data/Levels.json");
  const struct {
    const char* name;
    int level;
    std::uint64_t seed;
    int play;  // 0 no input to the end; 1 the automatic player; 2 leave after 200 ticks
    GameJournal::Left how;
    Outcome outcome;
  } cases[] = {
      {"won", 1, 1, 1, GameJournal::Left::ToMap, Outcome::Won},
      {"out of time", 3, 1, 0, GameJournal::Left::ToMap, Outcome::OutOfTime},
      {"left", 3, 1, 2, GameJournal::Left::ToMap, Outcome::Left},
      {"restarted", 3, 1, 2, GameJournal::Left::Restarted, Outcome::Restarted},
      {"closed", 3, 1, 2, GameJournal::Left::Closed, Outcome::Closed},
  };
  for (const auto& c : cases) {
    // The log is declared before the game so that it is destroyed after it: the recorder held by
    // the game writes into it.
    MemoryGameLog log;
    HeadlessSession game(levels, c.level, c.seed);
    game.game().setJournal(std::make_shared<Recorder>(log));
    game.start();
    // The idle game stops at 20000 frames at the latest, so a game that never ran out of time
    // would fail the outcome check below and not hang the test.
    if (c.play == 1) {
      testing_rules::playToEnd(game, 5);
    } else if (c.play == 0) {
      while (!game.finished() && game.frameIndex() < 20000) game.tick();
    } else {
      while (game.frameIndex() < 200) game.tick();
      EXPECT_TRUE(log.kept().empty()) << c.name << ": nothing is written before the end";
      game.game().left(c.how);
    }
    game.game().left(GameJournal::Left::Closed);  // a second end writes nothing
    game.game().stop();
    ASSERT_EQ(log.kept().size(), 1u) << c.name;
    const GameRecord& r = log.kept()[0];
    EXPECT_EQ(r.outcome, c.outcome) << c.name;
    EXPECT_EQ(r.level, c.level) << c.name;
    EXPECT_EQ(r.seed, c.seed) << c.name;
    EXPECT_EQ(r.score, r.cards + r.timeBonus + r.clearanceBonus) << c.name;
    if (c.play == 2) {
      EXPECT_EQ(r.ticks, 200) << c.name;
    }
    if (c.outcome == Outcome::Won) {
      EXPECT_GT(r.stars, 0) << c.name;
      EXPECT_FALSE(r.events.empty()) << c.name;
    }
    if (c.outcome == Outcome::OutOfTime) {
      // 150 * 30 is 4500 ticks, or 150 seconds at the 30 ticks a second that playTime counts with.
      EXPECT_GT(r.ticks, 150 * 30) << c.name;
    }
  }
}

TEST(ReplayFile, ARecordRoundTripsThroughItsText) {
  GameRecord g;
  g.level = 7;
  g.seed = 99;
  g.daily = "2026-12-25";
  g.version = "0.1.0";
  g.ticks = 500;
  g.outcome = Outcome::NoMove;
  g.score = 1200;
  // Two inputs share tick 40: ticks may repeat but not go back. The id is -1 where the input names
  // no card.
  g.events = {{0, ReplayEvent::Kind::Help, -1, 0}, {40, ReplayEvent::Kind::Card, 3, 0},
              {40, ReplayEvent::Kind::Pause, -1, 0}, {499, ReplayEvent::Kind::Resume, -1, 1200}};
  const auto parsed = parseReplay(replayText(g));
  ASSERT_TRUE(parsed.game) << parsed.error;
  EXPECT_EQ(replayText(*parsed.game), replayText(g));
  EXPECT_EQ(parsed.game->daily, "2026-12-25");
  // The packed form of the table gives the same inputs.
  const auto unpacked = unpackEvents(packEvents(g.events));
  ASSERT_TRUE(unpacked);
  g.events = *unpacked;
  EXPECT_EQ(replayText(*parsed.game), replayText(g));
}

TEST(ReplayFile, AnythingOutOfShapeIsRefusedWithTheLineItIsOn) {
  GameRecord g;
  g.level = 2;
  g.ticks = 100;
  g.events = {{10, ReplayEvent::Kind::Card, 3, 0}};
  const std::string good = replayText(g);
  // Spoils one place of the good text, so a refusal can be traced to that place. The text to
  // replace must occur in it: find would otherwise give npos, and replace throws on that.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  // The error is a part of the message to look for. The case of ticks going back raises the count
  // to 2 as well, so the order is what is refused and not the number of inputs. The nul case
  // passes the length 8 because a plain literal would end at the nul and leave the good text
  // unchanged.
  const struct {
    const char* name;
    std::string text;
    const char* error;
  } cases[] = {
      {"empty", "", "line 0: not a replay"},
      {"another file", "PK\x03\x04 binary", "line 1: not a replay"},
      {"truncated header", good.substr(0, good.find("hearts")), "ends before \"hearts\""},
      {"truncated inputs", good.substr(0, good.find("10 card")), "ends after 0 of 1 inputs"},
      {"level zero", with("level 2", "level 0"), "line 3: \"level\" has a value out of shape"},
      {"negative seed", with("seed 0", "seed -1"), "\"seed\" has a value"},
      {"huge count", with("events 1", "events 99999999999999999999"), "\"events\" has a value"},
      {"tick past the end", with("10 card", "101 card"), "the tick must be"},
      {"ticks going back", with("events 1\n10 card 3 0", "events 2\n10 card 3 0\n9 card 3 0"), "the tick must be"},
      {"unknown input", with("10 card", "10 explode"), "unknown input \"explode\""},
      {"id out of range", with("card 3 0", "card 12345 0"), "the id must be"},
      {"trailing text", good + "more\n", "unexpected text"},
      {"a nul in a number", with("level 2", std::string("level 2\0", 8)), "\"level\" has a value"},
  };
  for (const auto& c : cases) {
    const auto parsed = parseReplay(c.text);
    EXPECT_FALSE(parsed.game) << c.name;
    EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.name << ": " << parsed.error;
  }
  // One byte above the limit. The text is no replay either, so the message shows that the size is
  // looked at first.
  EXPECT_NE(parseReplay(std::string(kMaxReplayBytes + 1, 'x')).error.find("larger than"), std::string::npos);
  EXPECT_FALSE(readReplayFile("/nonexistent/replay").game);
  EXPECT_FALSE(readReplayFile("/dev/zero").game);
}

TEST(ReplayCheck, TheFirstTickWhereTwoGamesPartIsNamed) {
  GameRecord a;
  a.ticks = 900;
  a.score = 500;
  a.events = {{10, ReplayEvent::Kind::Card, 3, 0}, {40, ReplayEvent::Kind::Card, 5, 200}};
  GameRecord b = a;
  EXPECT_TRUE(compareGames(a, b).same);
  b.events[1].score = 190;
  EXPECT_EQ(compareGames(a, b).tick, 40);
  b = a;
  // An input missing from one side counts at the tick it has on the other.
  b.events.pop_back();
  EXPECT_EQ(compareGames(a, b).tick, 40);
  b = a;
  // The inputs agree here and the lengths do not, so the games part where the shorter one ends, at
  // 850 and not at 900.
  b.ticks = 850;
  const Divergence d = compareGames(a, b);
  EXPECT_FALSE(d.same);
  EXPECT_EQ(d.tick, 850);
  EXPECT_NE(divergenceLine(a, b, d).find("parts from its record at tick 850"), std::string::npos);
}

}  // namespace
}  // namespace bw::history

namespace bw::history {
namespace {

TEST(Statistics, LevelsTotalsAndStreaksAddUpInGameOrder) {
  std::vector<GameRecord> games;
  auto add = [&](int level, Outcome o, int score, std::int64_t ticks, int stars = 0) {
    GameRecord g;
    // Ids run from 1 in the order added, so bestId 4 and lastId 6 below point to the fourth and
    // the sixth game.
    g.id = static_cast<std::int64_t>(games.size()) + 1;
    g.level = level;
    g.outcome = o;
    g.score = score;
    g.ticks = ticks;
    g.stars = stars;
    games.push_back(g);
  };
  // The results give runs of two wins, three wins and one: the time-out and the restart each break
  // a run. If the restart did not, the longest would be 4.
  add(1, Outcome::Won, 300, 900, 1);
  add(1, Outcome::Won, 500, 600, 2);
  add(2, Outcome::OutOfTime, 100, 4600);
  add(2, Outcome::Won, 800, 3000, 3);
  add(2, Outcome::Won, 700, 2000, 3);
  add(2, Outcome::Won, 750, 2500, 3);
  add(3, Outcome::Restarted, 0, 30);
  add(3, Outcome::Won, 200, 1000, 1);
  GameRecord daily;  // the daily deals are counted apart
  daily.daily = "2026-12-25";
  daily.level = 1;
  daily.outcome = Outcome::Won;
  games.push_back(daily);
  const Statistics st = buildStatistics(games);
  EXPECT_EQ(st.totals.games, 8);
  EXPECT_EQ(st.totals.wins, 6);
  EXPECT_EQ(st.totals.winPercent(), 75);
  EXPECT_EQ(st.totals.longestStreak, 3);
  EXPECT_EQ(st.totals.currentStreak, 1);
  EXPECT_EQ(st.totals.ticksPlayed, 900 + 600 + 4600 + 3000 + 2000 + 2500 + 30 + 1000);
  const LevelStats& two = st.levels.at(2);
  EXPECT_EQ(two.plays, 4);
  EXPECT_EQ(two.wins, 3);
  EXPECT_EQ(two.bestScore, 800);
  EXPECT_EQ(two.bestId, 4);
  EXPECT_EQ(two.bestTicks, 2000);
  EXPECT_EQ(two.stars, 3);
  EXPECT_EQ(two.lastId, 6);
  EXPECT_EQ(two.lastScores, (std::vector<int>{100, 800, 700, 750}));
  EXPECT_EQ(st.levels.at(3).bestTicks, 1000);  // a restart is no win
  EXPECT_EQ(st.levels.count(4), 0u);
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds; a time below zero is shown as zero.
  EXPECT_EQ(playTime(30 * 3725), "1:02:05");
  EXPECT_EQ(playTime(-5), "0:00:00");
}

TEST(Statistics, TheLastScoresKeepTheNewestTwelve) {
  std::vector<GameRecord> games;
  for (int i = 1; i <= 20; ++i) {
    GameRecord g;
    g.id = i;
    g.level = 5;
    g.score = i * 10;
    games.push_back(g);
  }
  const Statistics st = buildStatistics(games);
  const auto& last = st.levels.at(5).lastScores;
  ASSERT_EQ(last.size(), Statistics::kLastScores);
  // Of the scores 10 to 200 the last twelve belong to games 9 to 20, so the list starts at 90,
  // oldest first.
  EXPECT_EQ(last.front(), 90);
  EXPECT_EQ(last.back(), 200);
}

TEST(Statistics, TheCsvHasOneLinePerGameUnderItsHeader) {
  GameRecord g;
  g.startedAt = 1'766'620'800;  // 2025-12-25 00:00:00 UTC
  g.level = 12;
  g.seed = 42;
  g.outcome = Outcome::NoMove;
  g.score = 1450;
  g.cards = 1200;
  g.timeBonus = 250;
  g.ticks = 2725;
  g.charms = "a,b \"c\"";
  // 2725 ticks over 30 are 90.83 seconds, written as 90.8. The charms hold a comma and quotes, so
  // the field is quoted and each quote in it doubled.
  EXPECT_EQ(csvLines({g}), "2025-12-25T00:00:00Z,12,42,no_move,1450,1200,250,0,0,90.8,\"a,b \"\"c\"\"\"\n");
  EXPECT_EQ(std::string(kCsvHeader),
            "started_at,level,seed,outcome,score,cards,time_bonus,clearance_bonus,stars,seconds,charms");
}

}  // namespace
}  // namespace bw::history
