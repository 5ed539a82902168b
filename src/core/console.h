#pragma once
// The one console of the game: every diagnostic line goes through here so that tests can
// capture it and the automation runner can print it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bw::console {

// Writes one line (a line break is added). Goes to standard output unless a sink is set.
void log(std::string_view line);

// Replaces where lines go; an empty function restores standard output. Returns the old sink.
using Sink = std::function<void(std::string_view)>;
Sink setSink(Sink sink);

// Prints the current call stack, one frame per line, through log().
void traceback();

// Collects every console line while it lives; restores the previous sink when destroyed.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view line) const;  // an exact line
  bool containsSubstring(std::string_view text) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  Sink previous_;
};

}  // namespace bw::console
