#pragma once
// The automation runner: drives the headless application from a script (the format is in
// docs/automation.md). It waits frames, taps and drags nodes by their path of names (or
// points), makes the host's calls into the game, moves the wall clock and the date, seeds
// the random generator, and prints and checks node state, while the console goes to
// standard output as it is written.
#include <climits>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "services/audio.h"
#include "services/clock.h"
#include "display/geometry.h"
#include "platform/headless/node_paths.h"

namespace bw {
class Node;
}

namespace bw::automation {

struct Command {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
};

class ScriptRunner;

// One automation command, all of it in one entry of commandTable(): its name, its
// arguments as the usage shows them ("FROM TO [FRAMES]"), one line of help (the command
// list of docs/automation.md is this table), how many words it takes, a check of those
// words before anything runs ("" when fine; null when any words do), and its handler.
struct CommandDef {
  std::string_view name;
  std::string_view arguments;
  std::string_view help;
  std::size_t minArgs = 0;
  std::size_t maxArgs = 0;
  std::string (*check)(const std::vector<std::string>& args) = nullptr;
  // Runs the command; false ends the script. Failures go through ScriptRunner::fail.
  bool (*run)(ScriptRunner& runner, const Command& command) = nullptr;

  std::string usage() const;  // "drag FROM TO [FRAMES]"
};

// Every command the runner knows, in the order docs/automation.md lists them.
const std::vector<CommandDef>& commandTable();
// The command of that name in the table, or null.
const CommandDef* findCommand(std::string_view name);
// The command list of docs/automation.md as it must stand: a Markdown table made from
// commandTable().
std::string commandReference();

class ScriptRunner {
 public:
  // A script longer than this is not a script (a device, a wrong file).
  static constexpr std::size_t kMaxScriptBytes = 1u << 20;

  ScriptRunner();
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Reads and checks the whole script; every bad line is reported with its number and
  // false means nothing should run.
  bool load(const std::filesystem::path& file);
  bool parse(std::string_view text, std::string_view sourceName = "script");
  // Before the application starts: the wall clock becomes a manual clock standing at the
  // current time, and the console is watched for expect-console.
  void install();
  // Runs the lines before a "start" line, if the script has one (clock, date, seed and
  // host calls that the start-up should see). False when they ended the script (quit).
  bool runBeforeStart();
  // Runs the rest of the commands. Returns 0, or 1 when a check failed or a named node was
  // missing.
  int run();

  // Where the script's frames run and how its pictures are taken: headless by default
  // (engine frames as fast as they go, no pictures); the program installs the software
  // renderer's pictures, and in a window the window's own loop and pixels.
  struct Host {
    std::function<void(long frames)> runFrames;
    // Writes the screen as a PNG: as the host shows it, or (`software`) the same scene
    // rendered by software; false with the reason in `error`.
    std::function<bool(const std::filesystem::path& file, bool software, std::string* error)> screenshot;
  };
  void setHost(Host host) { host_ = std::move(host); }
  // Writes the picture (see Host); false with the reason when there is no way to take one.
  bool screenshot(const std::filesystem::path& file, bool software, std::string* error) const;

  const std::vector<Command>& commands() const { return commands_; }
  // The engine frames the whole script may run (waits and drag steps together); a script
  // that asks for more is stopped with a failure. No limit by default.
  void setFrameBudget(long long frames) { frameBudget_ = frames; }

  // For the commands' handlers.
  // Counts a failure and prints "FILE:LINE: what".
  void fail(const Command& c, const std::string& what);
  // The node at the path, or null after a failure naming the path.
  Node* node(const Command& c, const std::string& path);
  // A TARGET: a point X,Y, or the centre of a node's touch area (null after a failure).
  std::optional<Point> target(const Command& c, const std::string& arg);
  // Runs the check quietly: true when it passes (a failure it finds is neither said nor
  // counted).
  bool probe(const CommandDef& def, const Command& check);
  // Runs engine frames within the budget; false (after a failure) when it is spent.
  bool runFrames(const Command& c, long long frames);
  // Whether a console line with the text came after the last one found this way.
  bool consoleSeen(std::string_view text);
  // Whether the effect was played after the last one found this way; how often in all.
  bool effectHeard(std::string_view file);
  long long effectCount(std::string_view file) const;
  ManualClock& clock() { return clock_; }

 private:
  bool execute(const Command& c);  // false stops the script (quit)
  static std::string commandNames();

  std::string source_;
  std::vector<Command> commands_;
  ManualClock clock_;
  bool installed_ = false;
  std::size_t next_ = 0;  // the next command to run
  bool stopped_ = false;  // quit before the start
  int failures_ = 0;
  bool probing_ = false;    // a check is being probed (until): failures are not counted
  int probeFailures_ = 0;
  std::vector<std::string> seen_;  // console lines, for expect-console
  std::size_t seenFrom_ = 0;       // expect-console looks from here on
  long long frameBudget_ = LLONG_MAX;
  RecordingAudio audio_;           // the effects played, for expect-sound
  std::size_t heardFrom_ = 0;      // expect-sound looks from here on
  console::Sink previousSink_;
  Host host_;
};

}  // namespace bw::automation
