#pragma once
// The automation runner: drives the headless application from a script (the format is in
// docs/automation.md). It waits frames, taps and drags nodes by their path of names (or
// points), makes the host's calls into the game, moves the wall clock and the date, seeds
// the random generator, and prints and checks node state, while the console goes to
// standard output as it is written.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "host/audio.h"
#include "host/clock.h"
#include "host/geometry.h"

namespace bw {
class Node;
}

namespace bw::automation {

struct Command {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
};

class ScriptRunner {
 public:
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

  const std::vector<Command>& commands() const { return commands_; }

 private:
  bool execute(const Command& c);  // false stops the script (quit)
  void fail(const Command& c, const std::string& what);
  Node* node(const Command& c, const std::string& path);
  std::optional<Point> target(const Command& c, const std::string& arg);

  std::string source_;
  std::vector<Command> commands_;
  ManualClock clock_;
  bool installed_ = false;
  std::size_t next_ = 0;  // the next command to run
  bool stopped_ = false;  // quit before the start
  int failures_ = 0;
  std::vector<std::string> seen_;  // console lines, for expect-console
  std::size_t seenFrom_ = 0;       // expect-console looks from here on
  RecordingAudio audio_;           // the effects played, for expect-sound
  std::size_t heardFrom_ = 0;      // expect-sound looks from here on
  console::Sink previousSink_;
};

// Finds a node below root by a path of names: "a/b/c" goes one name at a time, each found
// anywhere below the previous one (drawing order, depth first); "name[2]" takes the second
// such node. Empty path: root itself. Null when nothing matches.
Node* findByPath(Node& root, std::string_view path);

// The state of a node as "field=value" pairs: kind, name, x, y, alpha, scaleX, scaleY,
// visible, shown, and what its kind adds (text, image, frame, enabled, offset...).
std::vector<std::pair<std::string, std::string>> nodeState(const Node& node);

}  // namespace bw::automation
