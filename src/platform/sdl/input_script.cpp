/*
 * Turns script text into a list of steps, reading line by line and word by word through string
 * streams. Each line's first word picks the kind of step, and the branch for that word reads and
 * checks its numbers or key name. The first bad line ends the parse: the steps gathered so far are
 * dropped and the caller gets nullopt. Nothing is sent to a window here.
 */
#include "platform/sdl/input_script.h"

#include <set>
#include <sstream>

namespace bw::sdl {

std::optional<InputScript> parseInputScript(const std::string& text, std::string* error) {
  InputScript script;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // Captures `number` by reference, so the message names the line being read; returning nullopt
  // lets a branch report and leave in one statement.
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(lines, line)) {
    ++number;
    // Cut before the words are read, so "wait 5 # pause" parses as "wait 5". A line left empty is
    // skipped below but has already been counted, which keeps error numbers matching the text.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string verb;
    if (!(words >> verb)) continue;
    InputStep step{InputStep::Kind::Wait, 0, 0, {}};
    // Reads exactly two whole numbers, each at least `min`. "click 10 20 30" fails on the extra
    // word, and "click 1.5 2" fails because reading stops at ".5".
    auto two = [&](int min) {
      std::string extra;
      return static_cast<bool>(words >> step.a >> step.b) && !(words >> extra) && step.a >= min && step.b >= min;
    };
    if (verb == "resize") {
      step.kind = InputStep::Kind::Resize;
      // The same bound as --window: a larger window is refused by the graphics stack, or
      // worse.
      if (!two(1) || step.a > kMaxWindowSide || step.b > kMaxWindowSide)
        return fail("resize needs a width and a height from 1 to " + std::to_string(kMaxWindowSide));
    } else if (verb == "down" || verb == "move" || verb == "up" || verb == "click" || verb == "tap") {
      step.kind = verb == "down"    ? InputStep::Kind::Down
                  : verb == "move"  ? InputStep::Kind::Move
                  : verb == "up"    ? InputStep::Kind::Up
                  : verb == "click" ? InputStep::Kind::Click
                                    : InputStep::Kind::Tap;
      if (!two(0)) return fail(verb + " needs a window position X Y");
    } else if (verb == "key") {
      step.kind = InputStep::Kind::Key;
      std::string extra;
      static const std::set<std::string> known = {"escape", "back",  "f11",       "left",   "right",
                                                  "up",     "down",  "space",     "enter",  "d",
                                                  "p",      "tab",   "shift-tab", "pageup", "pagedown",
                                                  "home",   "end",   "t"};
      if (!(words >> step.key) || (words >> extra) || !known.count(step.key))
        return fail("key needs one of escape, back, f11, left, right, up, down, space, enter, d, p, tab, "
                    "shift-tab, pageup, pagedown, home, end, t");
    } else if (verb == "wheel") {
      step.kind = InputStep::Kind::Wheel;
      std::string extra;
      // A number too large for an int fails the extraction itself, so it is refused before the
      // range is tested.
      if (!(words >> step.a) || (words >> extra) || step.a < -100 || step.a > 100)
        return fail("wheel needs a number of notches from -100 to 100");
    } else if (verb == "wait") {
      step.kind = InputStep::Kind::Wait;
      std::string extra;
      if (!(words >> step.a) || (words >> extra) || step.a < 0) return fail("wait needs a number of frames");
    } else if (verb == "close") {
      step.kind = InputStep::Kind::Close;
    } else if (verb == "focus-lost") {
      step.kind = InputStep::Kind::FocusLost;
    } else if (verb == "minimize") {
      step.kind = InputStep::Kind::Minimize;
    } else {
      return fail("unknown step '" + verb + "'");
    }
    script.steps.push_back(step);
  }
  return script;
}

}  // namespace bw::sdl
