#pragma once
// Command-line options of the brindlewick program. Every option is one entry of the table
// in options.cpp (name, argument, help text, how it fills Options), so adding an option is
// a field here and an entry there.
#include <optional>
#include <string>
#include <vector>

namespace bw {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;          // run without a window
  std::optional<long> frames;     // engine frames to run, then exit
  std::optional<std::string> store;  // the saved-data file instead of the default one
  std::optional<std::string> assets;  // the asset root instead of the folder beside the program
  std::optional<std::string> bridge;  // host bridge: "none", "log" or "sandbox"
  std::optional<std::string> script;  // automation script to run headless
  std::optional<std::string> language;  // "en" or "zh-CN"; else the environment's, else "en"
  std::optional<std::string> channel;   // store channel set at start-up, as a host does
  bool map = false;                   // start on the world map instead of the title screen
  // Desktop window and rendering.
  int fps = 30;                           // logic frames per second
  bool fullscreen = false;
  int windowWidth = 800, windowHeight = 480;
  std::optional<std::string> screenshot;  // PNG written by the software renderer
  std::optional<long> screenshotFrame;    // ... after this logic frame (else at the end)
  bool exitAfterFirstFrame = false;       // quit once the window shows its first frame
  std::optional<std::string> inputEvents; // scripted window input, for automation
  bool traceTouches = false;              // print each touch in design points
  bool traceDraws = false;                // print a line per frame drawn in the window
  // Straight into play.
  std::optional<long> level;              // start on this level of the shipped list
  bool demo = false;                      // the automatic player plays, on a store in memory
  // Testing.
  std::optional<long> monkey;             // with --headless: this many random events
  std::optional<long> seed;               // the seed of every game's deals (and of the monkey)
  // The history of games.
  std::optional<std::string> replay;        // play this replay file again
  std::optional<std::string> exportWhich;   // "last" or a game's id: --export-replay WHICH FILE
  std::optional<std::string> exportFile;
  bool stats = false;                       // print the history's summary (--csv: every game as CSV)
  bool csv = false;
  // The daily deal: its date ("2026-12-25"), or "" for today's local date.
  std::optional<std::string> daily;
};

// The host bridge the program installs: the one asked for, else "log" for a script and
// "none" otherwise.
std::string effectiveBridge(const Options& options);

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line was understood
  bool ok() const { return error.empty(); }
};

// Exit status for a command line that could not be understood.
inline constexpr int kUsageExitCode = 2;

// Reads the arguments after the program name. "--name value" and "--name=value" both work.
ParsedOptions parseOptions(const std::vector<std::string>& args);
ParsedOptions parseOptions(int argc, char** argv);

// The --help text.
std::string usage();

// The manual page (roff, section 6), made from the same table as the --help text.
std::string manPage();

}  // namespace bw
