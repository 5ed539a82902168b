/*
 * Turns the command line into an Options value, and writes the help text and the manual page from
 * the same table. Each word is looked up in optionTable, its value is gathered by the kind of row,
 * and the row's apply function checks and stores it. Once every word is read, conflict and the
 * channel check look at the combination as a whole. Errors travel back as text in ParsedOptions;
 * nothing is printed here. A new option therefore needs a row in the table, and a rule in conflict
 * if it clashes with others.
 */
#include "platform/options.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>

#include "core/game_config.h"
#include "history/daily.h"
#include "locales/strings.h"

namespace bw {
namespace {

// Applies an option's value; returns an error text, or "" when the value is fine.
using Apply = std::function<std::string(Options&, const std::string& value)>;

// One row of the table. An empty argument makes the row a switch, and the parser tests that first,
// then pair, then optionalValue, so the two flags count only on rows that name an argument.
struct OptionEntry {
  std::string_view name;      // "--frames"
  std::string_view argument;  // "N", or "" for a switch
  std::string_view help;
  // Stores the value only when it is acceptable; a returned text ends the parsing.
  Apply apply;
  bool pair = false;  // takes two values ("WHICH FILE"), handed to apply joined by a line break
  bool optionalValue = false;  // its value may be left out (apply is then given "")
};

// A whole number from min up, or an error naming the option.
std::string readCount(std::string_view option, const std::string& text, long min, long& out) {
  // out is written only on success, so a caller's variable keeps its earlier value after an error.
  long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits, with an optional minus: "12x" stops early, " 12" and "+12" do
  // not start, and a number too large for long sets ec. "-5" parses, then fails against min
  // wherever min is 0 or more.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < min) {
    return std::string(option) + " needs a whole number of at least " + std::to_string(min) + ", not '" +
           text + "'";
  }
  out = value;
  return "";
}

// "a, b or c" for an error message.
template <class List>
std::string listed(const List& names) {
  std::string out;
  const std::size_t n = std::size(names);
  std::size_t i = 0;
  for (std::string_view name : names) {
    // The separator goes in front of each name but the first, and the last one gets " or ". With
    // three names, i = 1 gives ", " and i = 2 gives " or "; with two names there is no comma.
    if (i > 0) out += i + 1 == n ? " or " : ", ";
    out += name;
    ++i;
  }
  return out;
}

// One of a fixed list of names.
template <class List>
Apply setOneOf(std::optional<std::string> Options::*field, std::string_view option, const List& names) {
  // The list is held by reference and the option's name as a view. The functions live in a static
  // table, so both must last as long as the program does. The comparison is exact, upper and lower
  // case included.
  return [=, &names](Options& o, const std::string& v) {
    if (std::find(std::begin(names), std::end(names), v) == std::end(names)) {
      return std::string(option) + " is " + listed(names) + ", not '" + v + "'";
    }
    o.*field = v;
    return std::string();
  };
}

// A switch: sets its flag.
Apply setFlag(bool Options::*flag) {
  // The value is ignored: the parser has already refused one written after a switch, and passes an
  // empty text.
  return [flag](Options& o, const std::string&) {
    o.*flag = true;
    return std::string();
  };
}

// A file or folder name: any text but the empty one; `missing` ends the error text.
Apply setName(std::optional<std::string> Options::*field, std::string_view option, std::string_view missing) {
  return [=](Options& o, const std::string& v) {
    // An empty text gets this far when it is written as "--store=", which counts as a value given.
    if (v.empty()) return std::string(option) + " needs " + std::string(missing);
    o.*field = v;
    return std::string();
  };
}

// A whole number from min up.
Apply setCount(std::optional<long> Options::*field, std::string_view option, long min) {
  // An option given twice keeps the later number, since each success overwrites the field.
  return [=](Options& o, const std::string& v) {
    long n = 0;
    std::string err = readCount(option, v, min, n);
    if (err.empty()) o.*field = n;
    return err;
  };
}

// Built on the first call and shared afterwards, so pointers to its rows stay valid. The order of
// the rows is the order in the help and on the manual page; the parser does not depend on it.
const std::vector<OptionEntry>& optionTable() {
  static const std::vector<OptionEntry> table = {
      {"--help", "", "show this help and exit", setFlag(&Options::help)},
      {"--version", "", "print the version and exit", setFlag(&Options::version)},
      {"--headless", "", "run without a window, printing the console", setFlag(&Options::headless)},
      {"--frames", "N", "run N engine frames, then exit", setCount(&Options::frames, "--frames", 0)},
      {"--store", "PATH", "keep the saved game in this file instead of the user's data folder",
       setName(&Options::store, "--store", "a file name")},
      {"--assets", "DIR", "read layouts, images and sounds from DIR instead of the assets beside the program",
       setName(&Options::assets, "--assets", "a folder")},
      {"--bridge", "NAME", "host bridge: none (default; the store channel is then free), log (prints each call; a script's "
       "default), sandbox (purchases succeed)",
       [](Options& o, const std::string& v) {
         // Unlike --lang and --channel, the accepted names are spelled out here, so a new bridge
         // has to be added to the test, the message and the help text.
         if (v != "none" && v != "log" && v != "sandbox") {
           return "--bridge is none, log or sandbox, not '" + v + "'";
         }
         o.bridge = v;
         return std::string();
       }},
      {"--lang", "LANG",
       "language of the texts: en, zh-CN, es, de, fr, pt-BR, ru or ja (default: the environment's LANGUAGE, "
       "LC_ALL, LC_MESSAGES or LANG by its language, as de_AT.UTF-8 means de; a zh_CN locale means zh-CN and "
       "any pt locale pt-BR; otherwise en)",
       setOneOf(&Options::language, "--lang", strings::kLanguages)},
      {"--channel", "NAME",
       "store channel: paypal, cy, xiaomi, mm, yz or free (default: free with --bridge none, where nothing can "
       "be bought; paypal with a bridge)",
       setOneOf(&Options::channel, "--channel", GameConfig::channels)},
      {"--script", "FILE",
       "run the automation script FILE (see docs/automation.md): with --headless without a window, else in the "
       "window, its frames drawn and its screenshots taken as the window shows them",
       setName(&Options::script, "--script", "a file")},
      {"--map", "", "start on the world map instead of the title screen", setFlag(&Options::map)},
      {"--fps", "N", "logic frames per second (default 30; the game clock counts 30 to the second)",
       [](Options& o, const std::string& v) {
         long n = 0;
         std::string err = readCount("--fps", v, 1, n);
         // The upper limit is tested only when the number was read, which keeps readCount's own
         // message for other mistakes. It also makes the cast to int below lossless.
         if (err.empty() && n > 1000) err = "--fps must be 1000 or less";
         if (err.empty()) o.fps = static_cast<int>(n);
         return err;
       }},
      {"--fullscreen", "", "open the window full screen (F11 switches)", setFlag(&Options::fullscreen)},
      {"--window", "WxH", "open the window at this size in pixels (default 800x480)",
       [](Options& o, const std::string& v) {
         // "1024x614" is cut at the first x into "1024" and "614". "800x" leaves an empty half and
         // "800x600x2" leaves "600x2", and readCount refuses both.
         const auto x = v.find('x');
         long w = 0, h = 0;
         // The missing x is tested first, so the substr calls run only with a real position.
         // readCount's messages are dropped in favour of one that shows the whole size.
         if (x == std::string::npos || !readCount("--window", v.substr(0, x), 1, w).empty() ||
             !readCount("--window", v.substr(x + 1), 1, h).empty() || w > 16384 || h > 16384)
           return "--window needs a size like 1024x614, not '" + v + "'";
         o.windowWidth = static_cast<int>(w);
         o.windowHeight = static_cast<int>(h);
         return std::string();
       }},
      {"--screenshot", "FILE", "write the screen as a PNG at the end (rendered by software, without a display; after a --script in the "
       "window, the window's own pixels)",
       setName(&Options::screenshot, "--screenshot", "a file name")},
      {"--screenshot-frame", "N", "take the screenshot after logic frame N instead of at the end",
       setCount(&Options::screenshotFrame, "--screenshot-frame", 1)},
      {"--exit-after-first-frame", "", "quit as soon as the window shows its first frame (start-up timing)",
       setFlag(&Options::exitAfterFirstFrame)},
      {"--input-events", "FILE", "feed the window scripted mouse, key and resize events",
       setName(&Options::inputEvents, "--input-events", "a file name")},
      {"--trace-touches", "", "print every touch in screen points", setFlag(&Options::traceTouches)},
      {"--trace-draws", "", "print a line for every frame drawn in the window (rest measurements)",
       setFlag(&Options::traceDraws)},
      {"--seed", "S", "deal every game from seed S (0 or more), so a game can be replayed; the seed in use is printed",
       setCount(&Options::seed, "--seed", 0)},
      {"--level", "N", "start straight into level N (1 to the number of levels)",
       setCount(&Options::level, "--level", 1)},
      {"--demo", "",
       "the automatic player plays the game screen, level after level (from --level N); it never writes a saved "
       "game: with --store FILE it plays on a copy of FILE in memory",
       setFlag(&Options::demo)},
      {"--monkey", "N",
       "with --headless: send N random touches, keys and host calls, checking the game after each; with "
       "--level L it starts in level L and enters a random level whenever it leaves the game screen, with --map "
       "it starts on the map",
       setCount(&Options::monkey, "--monkey", 0)},
      {"--replay", "FILE",
       "play the replay FILE again (in the window, or with --headless printing the game's console), then say "
       "whether it ended as recorded or the first tick where it parts (status 1); it writes no saved game",
       setName(&Options::replay, "--replay", "a file")},
      {"--export-replay", "last|ID FILE", "write the replay of the last recorded game (or of game ID) to FILE and exit",
       [](Options& o, const std::string& v) {
         // The parser joins the two words with a line break, so "last" and "game.txt" arrive as
         // one text and are cut at position 4. Only the first break counts, which leaves one
         // inside the file name intact.
         const auto cut = v.find('\n');
         const std::string which = v.substr(0, cut), file = cut == std::string::npos ? "" : v.substr(cut + 1);
         long id = 0;
         // The number is read only to check it; the text itself is stored and converted when the
         // export runs.
         if (which != "last" && !readCount("--export-replay", which, 1, id).empty()) {
           return "--export-replay needs last or a game's number, not '" + which + "'";
         }
         if (file.empty()) return std::string("--export-replay needs a file name after ") + which;
         o.exportWhich = which;
         o.exportFile = file;
         return std::string();
       },
       true},
      {"--stats", "", "print a summary of every game recorded and exit (the saved game is only read)",
       setFlag(&Options::stats)},
      {"--csv", "",
       "with --stats: every recorded game as CSV, one line a game under a header that names the columns "
       "(started_at, level, seed, outcome, score, its parts, stars, seconds, charms)",
       setFlag(&Options::csv)},
      {"--daily", "[YYYY-MM-DD]",
       "play the daily deal of today's local date (or of the date given), the same deal every player gets that "
       "day; it needs no heart",
       [](Options& o, const std::string& v) {
         // An empty value is allowed and means today. It is stored as it is, and the date is
         // looked up when the game starts.
         if (!v.empty() && !history::parseDate(v)) {
           return "--daily needs a date as YYYY-MM-DD, a day of the calendar from 1970-01-01 on, not '" + v + "'";
         }
         // Parsing and formatting again stores the date in formatDate's own spelling. The check
         // above makes the dereference valid.
         o.daily = v.empty() ? v : history::formatDate(*history::parseDate(v));
         return std::string();
       },
       false, true},
  };
  return table;
}

// Options that do not combine, each with why: the later one would be ignored without a
// word, or the two would fight over the game.
std::string conflict(const Options& o) {
  // A clash and the text that explains it. Every condition is worked out when the array is built,
  // so a condition must not rely on an earlier rule having failed.
  struct Rule {
    bool applies;
    const char* why;
  };
  // For options that hold a value, the tests ask whether the option was given, not what it holds:
  // "--monkey 0" and "--frames 0" count as present.
  const Rule rules[] = {
      {o.monkey && !o.headless, "--monkey runs with --headless"},
      {o.monkey && o.script, "--monkey and --script do not combine: each drives the game itself"},
      {o.monkey && o.demo, "--monkey and --demo do not combine: the automatic player and the monkey would both play"},
      {o.monkey && (o.frames || o.screenshot || o.screenshotFrame),
       "--monkey runs its events and stops: --frames, --screenshot and --screenshot-frame do not apply to it"},
      {o.headless && o.inputEvents.has_value(), "--input-events feeds the window: it does not combine with --headless"},
      {o.level && o.map, "--level and --map do not combine: one starts in a level, the other on the map"},
      {o.demo && o.map, "--demo and --map do not combine: the demonstration plays levels"},
      {o.csv && !o.stats, "--csv goes with --stats"},
      {o.replay && (o.level || o.map || o.demo || o.monkey || o.script),
       "--replay plays its own level: it does not combine with --level, --map, --demo, --monkey or --script"},
      {(o.stats || o.exportWhich) && (o.replay || o.level || o.map || o.demo || o.monkey || o.script),
       "--stats and --export-replay read the history and exit: they do not combine with a game to play"},
      {o.stats && o.exportWhich, "--stats and --export-replay do not combine: one at a time"},
      {o.daily && (o.level || o.map || o.demo || o.replay || o.monkey || o.stats || o.exportWhich),
       "--daily plays its own deal: it does not combine with --level, --map, --demo, --replay, --monkey, --stats "
       "or --export-replay"},
  };
  // The first rule that applies is the one reported, so order matters when several do: --monkey
  // with --demo but without --headless is told about --headless.
  for (const Rule& rule : rules) {
    if (rule.applies) return rule.why;
  }
  return "";
}

}  // namespace

// Reads the words from left to right and stops at the first error. The options then hold only what
// was read before it, so a caller must look at the error first.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
  ParsedOptions result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inlineValue;
    // Only a word starting with "--" is split, and only at its first equals sign: "--store=a=b.db"
    // gives "--store" and "a=b.db".
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = arg.substr(eq + 1);
      arg.resize(eq);
    }
    const OptionEntry* option = nullptr;
    for (const auto& s : optionTable()) {
      // Names must match in full; abbreviations are unknown options. The names in the table are
      // unique, so going on after a match changes nothing.
      if (s.name == arg) option = &s;
    }
    if (!option) {
      result.error = "unknown option '" + args[i] + "'";
      return result;
    }
    std::string value;
    if (option->argument.empty()) {
      // Even an empty value is refused, so "--map=" is an error and not the switch.
      if (inlineValue) {
        result.error = arg + " takes no value";
        return result;
      }
    } else if (option->pair) {
      // "--export-replay=last FILE" needs one more word, the spaced form two. With three words and
      // i = 0, 0 + 2 is below 3 and passes; with two words it is not, and the error comes before
      // any word is read past the end.
      const std::size_t need = inlineValue ? 1 : 2;
      if (i + need >= args.size()) {
        result.error = arg + " needs two values (" + std::string(option->argument) + ")";
        return result;
      }
      value = inlineValue ? *inlineValue : args[++i];
      // A break in the first value would move the place where apply cuts the pair, so it is
      // refused here. The second value may contain one.
      if (value.find('\n') != std::string::npos) {
        result.error = arg + ": '" + value + "' is not a game";
        return result;
      }
      value += "\n" + args[++i];
    } else if (inlineValue) {
      value = *inlineValue;
    } else if (option->optionalValue) {
      // The next word is its value unless it is the next option.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) value = args[++i];
    } else if (i + 1 < args.size()) {
      // A required value is taken whatever it looks like, dashes included. "--seed -1" therefore
      // reaches readCount, whose message names the option and its lowest number.
      value = args[++i];
    } else {
      result.error = arg + " needs a value (" + std::string(option->argument) + ")";
      return result;
    }
    // The only place where options are stored, whichever way the value was gathered.
    if (std::string err = option->apply(result.options, value); !err.empty()) {
      result.error = err;
      return result;
    }
  }
  const Options& o = result.options;
  // Checked after the last word, so the outcome does not depend on the order in which options were
  // typed.
  if (std::string why = conflict(o); !why.empty()) {
    result.error = why;
    return result;
  }
  // A channel with a coin shop needs someone to take the payments, or its buy buttons
  // would start purchases that never complete.
  if (o.channel && !GameConfig::productCodes(*o.channel).empty() && effectiveBridge(o) == "none") {
    // A script counts as having a host, because effectiveBridge gives it the log bridge unless
    // --bridge says otherwise. Channels without product codes do not get here.
    result.error = "--channel " + *o.channel + " sells coins, which needs a payment host: add --bridge log or " +
                   "--bridge sandbox (or use --channel free)";
  }
  return result;
}

// An explicit --bridge wins, even "none" with a script. The channel check above and the program's
// start-up both ask this function, so they agree on the bridge in use.
std::string effectiveBridge(const Options& options) { return options.bridge.value_or(options.script ? "log" : "none"); }

ParsedOptions parseOptions(int argc, char** argv) {
  // Starts at 1 because argv[0] is the program's name, not an option.
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parseOptions(args);
}

namespace {
// Shared by the help text and the manual page, which passes it through roff first.
constexpr std::string_view kAbout = "A timed card solitaire: clear the board by picking open cards worth 11.";

// Text as roff reads it: backslashes and hyphens escaped, no line taken for a request.
std::string roff(std::string_view text) {
  // "--fps" becomes "\-\-fps", so that the hyphens come out as plain minus signs that can be
  // copied into a shell.
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  // A dot or an apostrophe at the start of a line marks a request, and the zero-width "\&" in
  // front prevents that. Only the start of the text is looked at, so the text must be a single
  // line.
  if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
  return out;
}
}  // namespace

std::string usage() {
  std::string text = "Usage: brindlewick [options]\n";
  text.append(kAbout).append("\n\nOptions:\n");
  for (const auto& s : optionTable()) {
    // Built by appending: GCC 12 gives a false -Wrestrict on "literal" + std::string.
    std::string left("  ");
    left.append(s.name);
    if (!s.argument.empty()) left.append(" ").append(s.argument);
    // Pads the left column to 24 characters, or by two spaces when it is longer: "  --fps N" grows
    // from 9 to 24, while "  --export-replay last|ID FILE" grows from 30 to 32, so the help never
    // touches the argument.
    left.resize(std::max<std::size_t>(left.size() + 2, 24), ' ');
    text.append(left).append(s.help).append("\n");
  }
  return text;
}

std::string manPage() {
  // BW_VERSION is joined to its neighbours at compile time, so it has to be defined as a string
  // literal.
  std::string page = ".TH BRINDLEWICK 6 \"\" \"brindlewick " BW_VERSION "\" \"Games\"\n"
                     ".SH NAME\nbrindlewick \\- a timed card solitaire\n"
                     ".SH SYNOPSIS\n.B brindlewick\n[\\fIoptions\\fR]\n"
                     ".SH DESCRIPTION\n";
  page.append(roff(kAbout)).append("\n").append(roff(
      "Aces and picture cards count 1, the others their number; the 150-second clock ends the level. "
      "Levels come in episodes of ten on a world map, with hearts, coins, stars and four charms. "
      "Without options the game opens its window on the title screen."));
  page.append("\n.SH OPTIONS\n");
  for (const auto& s : optionTable()) {
    // Each option is a tagged paragraph: the line after .TP is the tag, the next one the text.
    // Names, arguments and help go through roff, while the font changes are added outside it,
    // because roff would escape their backslashes.
    page.append(".TP\n.B ").append(roff(s.name));
    if (!s.argument.empty()) page.append(" \\fI").append(roff(s.argument)).append("\\fR");
    page.append("\n").append(roff(s.help)).append("\n");
  }
  // These sections are written by hand, with their escapes in place, and do not pass through roff.
  // They do not follow from the table, so a change to the keys, folders, environment variables or
  // exit statuses has to be repeated here.
  page.append(
      ".SH KEYS\n"
      ".TP\n.B Arrow keys\nmove the focus ring over the cards and the deck\n"
      ".TP\n.B Space, Enter\ntap what the ring is on\n"
      ".TP\n.B D\ndeal from the deck\n"
      ".TP\n.B T\nsay the time left (with speech on in the options panel)\n"
      ".TP\n.B P, Escape\npause; Escape also closes a dialog, and the game on the title screen\n"
      ".TP\n.B F11, Alt+Enter\nswitch between the window and full screen\n"
      ".SH FILES\n"
      ".TP\n.I $XDG_DATA_HOME/brindlewick/store.db\n"
      "the saved game (\\fI~/.local/share\\fR when \\fBXDG_DATA_HOME\\fR is not set)\n"
      ".TP\n.I $XDG_CACHE_HOME/brindlewick/first-screen\n"
      "the first screen's images as decoded, read at the next start instead of decoding them again "
      "(\\fI~/.cache\\fR when \\fBXDG_CACHE_HOME\\fR is not set); it may be removed at any time\n"
      ".TP\n.I /usr/share/brindlewick/assets\n"
      "layouts, images, sounds and texts, found beside the program's \\fIbin\\fR folder\n"
      ".SH ENVIRONMENT\n"
      ".TP\n.B LANGUAGE, LC_ALL, LC_MESSAGES, LANG\n"
      "choose the language when \\fB\\-\\-lang\\fR is not given (a zh_CN locale means simplified Chinese)\n"
      ".TP\n.B WAYLAND_DISPLAY, XDG_SESSION_TYPE\n"
      "in a Wayland session the window is a native Wayland one; elsewhere it is an X11 window on \\fBDISPLAY\\fR\n"
      ".TP\n.B SDL_VIDEODRIVER, SDL_RENDER_DRIVER\n"
      "when set, choose the window system and the renderer instead\n"
      ".SH EXIT STATUS\n"
      "0 when the game ended normally, 1 on a failure (no display, a failed screenshot), "
      "2 for a command line that could not be understood.\n");
  return page;
}

}  // namespace bw
