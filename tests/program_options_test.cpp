/*
 * Checks the command line on two levels: most tests pass word lists straight to parseOptions and
 * compare the fields or the exact error text, and the last one runs the built program through a
 * shell and looks at its exit status and output. The tables are lists of words beside the expected
 * result, so a new case is one more row. One test also reads the text of usage() and demands a row
 * for each option listed there, which ties the help, the parser and the table together. The tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include <string>

#include "platform/options.h"
#include "program_run.h"

namespace bw {
namespace {

// Covers both spellings of a value, as the next word (`--frames 5`) and after an equals sign
// (`--frames=0`), and a switch standing before or after another option.
TEST(Options, ParsesSwitchesAndFrameCounts) {
  struct Case {
    std::vector<std::string> args;
    bool headless;
    // Empty means that --frames was not given, which must stay distinct from a given 0: the first
    // row expects nullopt and the third expects 0.
    std::optional<long> frames;
  };
  const Case cases[] = {
      {{}, false, std::nullopt},
      {{"--headless", "--frames", "5"}, true, 5},
      {{"--frames=0", "--headless"}, true, 0},
  };
  for (const auto& c : cases) {
    ParsedOptions p = parseOptions(c.args);
    // ASSERT rather than EXPECT: once a line is refused its options mean nothing, so the test
    // stops here and prints the parser's error.
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.options.headless, c.headless);
    EXPECT_EQ(p.options.frames, c.frames);
  }
  // One line mixes the two spellings, text and number values and a trailing switch, so an option
  // that took one word too many or too few would upset those after it.
  ParsedOptions named = parseOptions({"--store=/tmp/s.db", "--assets", "art", "--screenshot-frame", "3", "--fullscreen"});
  ASSERT_TRUE(named.ok()) << named.error;
  EXPECT_EQ(named.options.store, "/tmp/s.db");
  EXPECT_EQ(named.options.assets, "art");
  EXPECT_EQ(named.options.screenshotFrame, 3);
  EXPECT_TRUE(named.options.fullscreen);
  EXPECT_TRUE(parseOptions({"--help"}).options.help);
  EXPECT_TRUE(parseOptions({"--version"}).options.version);
}

// The whole message is compared, not a part of it, so a change of wording in the parser has to be
// made here too.
TEST(Options, BadCommandLinesGiveClearErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Near misses get different messages. `--frames` at the end of the line lacks a value, while
  // `--frames ten` has one that is no number. In `--frames -3` the word after the option is taken
  // as its value despite the dash, and `5x` is refused whole rather than read as 5. A word without
  // dashes, `frames`, is reported as an unknown option.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"frames"}, "unknown option 'frames'"},
      {{"--frames"}, "--frames needs a value (N)"},
      {{"--frames", "ten"}, "--frames needs a whole number of at least 0, not 'ten'"},
      {{"--frames", "-3"}, "--frames needs a whole number of at least 0, not '-3'"},
      {{"--frames", "5x"}, "--frames needs a whole number of at least 0, not '5x'"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--store="}, "--store needs a file name"},
      {{"--assets="}, "--assets needs a folder"},
      {{"--script="}, "--script needs a file"},
      {{"--screenshot-frame", "0"}, "--screenshot-frame needs a whole number of at least 1, not '0'"},
      {{"--seed", "-1"}, "--seed needs a whole number of at least 0, not '-1'"},
      {{"--seed", "nan"}, "--seed needs a whole number of at least 0, not 'nan'"},
      {{"--seed", "99999999999999999999"}, "--seed needs a whole number of at least 0, not '99999999999999999999'"},
      {{"--lang", "it"}, "--lang is en, zh-CN, es, de, fr, pt-BR, ru or ja, not 'it'"},
      {{"--lang", ""}, "--lang is en, zh-CN, es, de, fr, pt-BR, ru or ja, not ''"},
      {{"--lang", "zh_CN.UTF-8"}, "--lang is en, zh-CN, es, de, fr, pt-BR, ru or ja, not 'zh_CN.UTF-8'"},
      {{"--channel", ""}, "--channel is paypal, cy, xiaomi, mm, yz or free, not ''"},
      {{"--channel", "PAYPAL"}, "--channel is paypal, cy, xiaomi, mm, yz or free, not 'PAYPAL'"},
      {{"--monkey", "-5"}, "--monkey needs a whole number of at least 0, not '-5'"},
      {{"--monkey="}, "--monkey needs a whole number of at least 0, not ''"},
  };
  for (const auto& c : cases) EXPECT_EQ(parseOptions(c.args).error, c.error);
}

// Options that would be ignored without a word, or would fight over the game, are refused
// together; those that do combine still do.
TEST(Options, OptionsThatDoNotCombineAreRefusedSayingWhy) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // "" when the line is fine
  };
  // The refused --monkey rows after the first also carry --headless, since without it they would
  // break the first row's rule as well and the expected message would be in doubt. The rows with
  // an empty error guard the other side: a rule drawn too wide, such as one refusing --monkey with
  // --level, fails there.
  const Case cases[] = {
      {{"--monkey", "5"}, "--monkey runs with --headless"},
      {{"--headless", "--monkey", "5", "--script", "s.txt"}, "--monkey and --script do not combine: each drives the game itself"},
      {{"--headless", "--monkey", "5", "--demo"}, "--monkey and --demo do not combine: the automatic player and the monkey would both play"},
      {{"--headless", "--monkey", "5", "--frames", "9"}, "--monkey runs its events and stops: --frames, --screenshot and --screenshot-frame do not apply to it"},
      {{"--headless", "--monkey", "5", "--screenshot", "a.png"}, "--monkey runs its events and stops: --frames, --screenshot and --screenshot-frame do not apply to it"},
      {{"--headless", "--input-events", "e.txt"}, "--input-events feeds the window: it does not combine with --headless"},
      {{"--level", "3", "--map"}, "--level and --map do not combine: one starts in a level, the other on the map"},
      {{"--demo", "--map"}, "--demo and --map do not combine: the demonstration plays levels"},
      {{"--headless", "--monkey", "5", "--level", "3"}, ""},
      {{"--headless", "--monkey", "5", "--map"}, ""},
      {{"--headless", "--monkey", "5", "--store", "s.db"}, ""},
      {{"--demo", "--store", "s.db", "--level", "2", "--headless", "--script", "s.txt"}, ""},
  };
  // A failure also prints the number of words in the row, which helps to find it when the expected
  // error is empty: the row `--monkey 5` prints 2.
  for (const auto& c : cases) EXPECT_EQ(parseOptions(c.args).error, c.error) << c.args.size();
}

// Every option of the table meets hostile values here: negative, NaN, overflowing, empty,
// a value for a switch. A new option adds its lines; the check below fails while one of
// the options --help lists has none.
TEST(Options, EveryOptionRefusesHostileValues) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Twenty digits, above the largest unsigned 64-bit number (18446744073709551615), so it
  // overflows any standard integer type of up to 64 bits. It is a std::string so that the expected
  // messages can be joined with +.
  const std::string huge = "99999999999999999999";
  // The first word of a row decides which option the row counts for in the check below: `--stats
  // --export-replay last f` covers --stats only. Limits are tested just past their edge, as with
  // 1001 for --fps and 16385 for a side of --window. 2026-02-29 is well formed but no day of the
  // calendar, as 2026 is not a leap year.
  const Case cases[] = {
      {{"--help=yes"}, "--help takes no value"},
      {{"--version=2"}, "--version takes no value"},
      {{"--headless="}, "--headless takes no value"},
      {{"--fullscreen=1"}, "--fullscreen takes no value"},
      {{"--exit-after-first-frame=1"}, "--exit-after-first-frame takes no value"},
      {{"--trace-touches=no"}, "--trace-touches takes no value"},
      {{"--trace-draws=yes"}, "--trace-draws takes no value"},
      {{"--map=yes"}, "--map takes no value"},
      {{"--demo=1"}, "--demo takes no value"},
      {{"--level", "0"}, "--level needs a whole number of at least 1, not '0'"},
      {{"--level", "nan"}, "--level needs a whole number of at least 1, not 'nan'"},
      {{"--level", huge}, "--level needs a whole number of at least 1, not '" + huge + "'"},
      {{"--frames", "-1"}, "--frames needs a whole number of at least 0, not '-1'"},
      {{"--frames", "nan"}, "--frames needs a whole number of at least 0, not 'nan'"},
      {{"--frames", huge}, "--frames needs a whole number of at least 0, not '" + huge + "'"},
      {{"--frames="}, "--frames needs a whole number of at least 0, not ''"},
      {{"--store", ""}, "--store needs a file name"},
      {{"--assets", ""}, "--assets needs a folder"},
      {{"--bridge", ""}, "--bridge is none, log or sandbox, not ''"},
      {{"--bridge", "paypal"}, "--bridge is none, log or sandbox, not 'paypal'"},
      {{"--script", ""}, "--script needs a file"},
      {{"--fps", "0"}, "--fps needs a whole number of at least 1, not '0'"},
      {{"--fps", "-30"}, "--fps needs a whole number of at least 1, not '-30'"},
      {{"--fps", "1001"}, "--fps must be 1000 or less"},
      {{"--fps", "inf"}, "--fps needs a whole number of at least 1, not 'inf'"},
      {{"--fps", huge}, "--fps needs a whole number of at least 1, not '" + huge + "'"},
      {{"--window", "0x100"}, "--window needs a size like 1024x614, not '0x100'"},
      {{"--window", "16385x100"}, "--window needs a size like 1024x614, not '16385x100'"},
      {{"--window", "-5x5"}, "--window needs a size like 1024x614, not '-5x5'"},
      {{"--window", "800x"}, "--window needs a size like 1024x614, not '800x'"},
      {{"--window", "nanxnan"}, "--window needs a size like 1024x614, not 'nanxnan'"},
      {{"--window", huge + "x1"}, "--window needs a size like 1024x614, not '" + huge + "x1'"},
      {{"--window", ""}, "--window needs a size like 1024x614, not ''"},
      {{"--screenshot", ""}, "--screenshot needs a file name"},
      {{"--screenshot-frame", "-1"}, "--screenshot-frame needs a whole number of at least 1, not '-1'"},
      {{"--screenshot-frame", huge}, "--screenshot-frame needs a whole number of at least 1, not '" + huge + "'"},
      {{"--input-events", ""}, "--input-events needs a file name"},
      {{"--seed", "-1"}, "--seed needs a whole number of at least 0, not '-1'"},
      {{"--seed", "nan"}, "--seed needs a whole number of at least 0, not 'nan'"},
      {{"--seed", huge}, "--seed needs a whole number of at least 0, not '" + huge + "'"},
      {{"--seed="}, "--seed needs a whole number of at least 0, not ''"},
      {{"--lang", "it"}, "--lang is en, zh-CN, es, de, fr, pt-BR, ru or ja, not 'it'"},
      {{"--lang", ""}, "--lang is en, zh-CN, es, de, fr, pt-BR, ru or ja, not ''"},
      {{"--lang", "zh_CN.UTF-8"}, "--lang is en, zh-CN, es, de, fr, pt-BR, ru or ja, not 'zh_CN.UTF-8'"},
      {{"--channel", ""}, "--channel is paypal, cy, xiaomi, mm, yz or free, not ''"},
      {{"--channel", "PAYPAL"}, "--channel is paypal, cy, xiaomi, mm, yz or free, not 'PAYPAL'"},
      {{"--monkey", "-5"}, "--monkey needs a whole number of at least 0, not '-5'"},
      {{"--monkey", "1e6"}, "--monkey needs a whole number of at least 0, not '1e6'"},
      {{"--monkey", huge}, "--monkey needs a whole number of at least 0, not '" + huge + "'"},
      {{"--replay", ""}, "--replay needs a file"},
      {{"--replay", "r", "--demo"},
       "--replay plays its own level: it does not combine with --level, --map, --demo, --monkey or --script"},
      {{"--export-replay", "first", "out"}, "--export-replay needs last or a game's number, not 'first'"},
      {{"--export-replay", "0", "out"}, "--export-replay needs last or a game's number, not '0'"},
      {{"--export-replay", huge, "out"}, "--export-replay needs last or a game's number, not '" + huge + "'"},
      {{"--export-replay", "last", ""}, "--export-replay needs a file name after last"},
      {{"--export-replay", "last"}, "--export-replay needs two values (last|ID FILE)"},
      {{"--export-replay=7"}, "--export-replay needs two values (last|ID FILE)"},
      {{"--export-replay", "last", "f", "--level", "3"},
       "--stats and --export-replay read the history and exit: they do not combine with a game to play"},
      {{"--stats=1"}, "--stats takes no value"},
      {{"--stats", "--export-replay", "last", "f"}, "--stats and --export-replay do not combine: one at a time"},
      {{"--csv"}, "--csv goes with --stats"},
      {{"--daily", "2026-02-29"},
       "--daily needs a date as YYYY-MM-DD, a day of the calendar from 1970-01-01 on, not '2026-02-29'"},
      {{"--daily", huge}, "--daily needs a date as YYYY-MM-DD, a day of the calendar from 1970-01-01 on, not '" + huge + "'"},
      {{"--daily", "-1"}, "--daily needs a date as YYYY-MM-DD, a day of the calendar from 1970-01-01 on, not '-1'"},
  };
  std::set<std::string> covered;
  for (const auto& c : cases) {
    EXPECT_EQ(parseOptions(c.args).error, c.error) << c.args[0];
    // Cuts the value off a joined word, so `--help=yes` is kept as `--help`. Without an equals
    // sign find gives npos and substr keeps the whole word.
    covered.insert(c.args[0].substr(0, c.args[0].find('=')));
  }
  std::istringstream help(usage());
  std::string line;
  while (std::getline(help, line)) {
    // Only lines that begin with exactly two spaces and two dashes count as options, so an option
    // must be laid out that way in the help to be checked here. Searching backwards from position
    // 0 tests the start of the line alone.
    if (line.rfind("  --", 0) != 0) continue;
    // Takes the text from the dashes to the next space: in `  --frames N` that space is at 10, so
    // 8 characters from position 2 give `--frames`. If no space follows, the count is huge and
    // substr stops at the end of the line.
    const std::string option = line.substr(2, line.find(' ', 2) - 2);
    EXPECT_TRUE(covered.count(option)) << option << " has no hostile value in this table";
  }
}

using test_support::ProgramRun;
using test_support::runProgram;

// Repeats a few of the cases above on the real binary, to show that parse results reach the exit
// status and the printed text. Output holds both streams together, so these checks do not tell
// which one a message went to.
TEST(Program, HelpVersionAndBadOptions) {
  ProgramRun help = runProgram("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("Usage: brindlewick"), std::string::npos);
  EXPECT_NE(help.output.find("--frames N"), std::string::npos);

  ProgramRun version = runProgram("--version");
  EXPECT_EQ(version.status, 0);
  // Equality, unlike the searches around it: the version line must be all that is printed, and a
  // stray warning on either stream would fail this.
  EXPECT_EQ(version.output, std::string("brindlewick ") + BW_VERSION + "\n");

  ProgramRun bad = runProgram("--bogus");
  // A crash cannot pass for a refusal, because a run that does not exit normally has status -1.
  EXPECT_EQ(bad.status, kUsageExitCode);
  EXPECT_NE(bad.output.find("brindlewick: unknown option '--bogus'"), std::string::npos);

  ProgramRun badNumber = runProgram("--headless --frames many");
  EXPECT_EQ(badNumber.status, kUsageExitCode);
  EXPECT_NE(badNumber.output.find("--frames needs a whole number"), std::string::npos);

  // The script path is one not expected to exist, so the check below also shows that the clash is
  // reported rather than a failure to open the file.
  ProgramRun clash = runProgram("--headless --monkey 5 --script /nonexistent");
  EXPECT_EQ(clash.status, kUsageExitCode);
  EXPECT_NE(clash.output.find("brindlewick: --monkey and --script do not combine"), std::string::npos) << clash.output;
}

}  // namespace
}  // namespace bw
