/*
 * Runs a text script against the game. Parsing splits each line into words, finds the command in
 * one table and checks its arguments, giving a list of commands with line numbers. The runner
 * walks that list with one shared position, first up to `start` and later from there to the end.
 * Installing the runner puts its own clock, audio recorder and console sink in place, and the
 * sound and console checks read what these collected. Most commands act on the current stage or
 * the game screen. A failed check is counted and the script goes on; a command whose run function
 * returns false ends it.
 */
#include "platform/headless/automation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

#include "wallet/host_entry.h"
#include "core/value.h"
#include "data/results_vo.h"
#include "display/back_key.h"
#include "services/bridges.h"
#include "display/button.h"
#include "display/color_layer.h"
#include "display/display.h"
#include "display/label.h"
#include "services/random.h"
#include "display/scroll_view.h"
#include "display/sprite_object.h"
#include "display/key_input.h"
#include "services/quit.h"
#include "services/text_file.h"
#include "platform/headless/headless_loop.h"
#include "sound/sound_master.h"
#include "kit/dialogs.h"
#include "view/game_view_state.h"

namespace bw::automation {
namespace {

// Splits a line into words; "double quoted" words may hold blanks (\" and \\ escape).
bool tokenize(std::string_view line, std::vector<std::string>& out, std::string& error) {
  std::size_t i = 0;
  while (i < line.size()) {
    // The carriage return counts as a blank, so a script with CRLF line ends gives the same words
    // as one with plain newlines.
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    // The mark starts a comment only where a word could begin: `a#b` is one word, and a quoted
    // "#1" keeps its mark.
    if (line[i] == '#') break;  // a comment runs to the end of the line
    std::string word;
    // A quote opens a quoted text only at the start of a word, and the closing quote ends the word
    // at once, so "a"b gives the two words a and b.
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char ch = line[i++];
        // The character after a backslash is taken as it is, whatever it is, so \n gives the
        // letter n and not a line break. A backslash that ends the line has nothing to escape and
        // is kept; the text is then still open and refused below.
        if (ch == '\\' && i < line.size()) {
          word += line[i++];
        } else if (ch == '"') {
          closed = true;
          break;
        } else {
          word += ch;
        }
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    }
    // An empty quoted text is pushed too, so "" counts as an argument, for instance to expect an
    // empty field.
    out.push_back(std::move(word));
  }
  return true;
}

// Succeeds only when the whole text is one number: from_chars stops at the first foreign
// character, so "12x" leaves end short of the text's end. It takes no leading blank or plus sign.
// After a false result, out may still have been changed ("12x" leaves 12), so use it only on
// success.
bool parseInteger(std::string_view text, long long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Same whole-text rule as parseInteger, for decimals and exponents. from_chars also reads "inf"
// and "nan", so a caller that needs a finite value must test for it, as stagePoint does.
bool parseNumber(std::string_view text, double& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// "x,y" as a point.
std::optional<Point> parsePoint(std::string_view text) {
  // The first comma splits the text. A second one lands in the y part and makes it unreadable, so
  // "1,2,3" is refused.
  auto comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  Point p;
  if (!parseNumber(text.substr(0, comma), p.x) || !parseNumber(text.substr(comma + 1), p.y)) return std::nullopt;
  return p;
}

// A whole number in [lo, hi].
bool wholeIn(std::string_view text, long long lo, long long hi, long long& out) {
  return parseInteger(text, out) && out >= lo && out <= hi;
}

// Bounds of what a script may ask for, so that no line can overflow a conversion or keep
// the program busy for ever.
constexpr long long kMaxWaitFrames = 1'000'000;  // over nine hours of game time
// Each drag step runs one engine frame, so this also bounds the frames that one drag can ask for.
constexpr long long kMaxDragFrames = 10'000;
constexpr long long kMaxFinger = 99;
constexpr double kMaxCoordinate = 1e6;
// The largest 32-bit int: a handle that passes the check can be cast to int without changing its
// value.
constexpr long long kMaxHandle = 2147483647;

// "x,y" as a point on the stage (finite, within kMaxCoordinate).
std::optional<Point> stagePoint(std::string_view text) {
  auto p = parsePoint(text);
  // The comparisons are negated on purpose: NaN compares false with everything, so !(abs <= max)
  // refuses it, while abs > max would let it through. Infinity fails the same test.
  if (!p || !(std::abs(p->x) <= kMaxCoordinate) || !(std::abs(p->y) <= kMaxCoordinate)) return std::nullopt;
  return p;
}

// "NAME must be a whole number from LO to HI".
std::string range(const char* name, long long lo, long long hi) {
  return std::string(name) + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
}

// One path segment: "btn1" or "btn1[2]".
bool splitSegment(std::string_view seg, std::string_view& name, std::size_t& index) {
  // Indexes count from 1, and a segment without brackets means the first match.
  index = 1;
  name = seg;
  auto open = seg.find('[');
  if (open == std::string_view::npos) return true;
  if (seg.back() != ']') return false;
  // The closing bracket is last and lies after the opening one, so the length cannot drop below
  // zero: in "btn1[2]" open is 4 and the size 7, which leaves one digit. "btn1[]" gives an empty
  // text and is refused below, as is "btn1[0]".
  std::string_view digits = seg.substr(open + 1, seg.size() - open - 2);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || index < 1) return false;
  name = seg.substr(0, open);
  return true;
}

// Gathers matches at any depth, a parent before its children and siblings in child order. That
// order gives the [2] in a path its meaning, so changing the walk would make existing scripts find
// other nodes.
void collectNamed(Node& at, std::string_view name, std::vector<Node*>& out) {
  for (const auto& c : at.children()) {
    if (c->name() == name) out.push_back(c.get());
    collectNamed(*c, name, out);
  }
}

// A node can be visible itself and still sit below a hidden parent, so the whole chain of parents
// is tested as well as the link to the stage.
bool shownOnStage(const Node& n) {
  for (const Node* p = &n; p; p = p->parent()) {
    if (!p->visible()) return false;
  }
  return n.isOnStage();
}

// Rounds to six decimals so that rounding noise does not reach scripts: 0.1 + 0.2 prints as 0.3.
// Sizes below 1e-9 become plain 0, which also drops the sign of a tiny negative value.
std::string num(double v) { return formatNumber(std::abs(v) < 1e-9 ? 0.0 : std::round(v * 1e6) / 1e6); }

}  // namespace

// Each segment is searched at any depth below the node found by the one before it, so
// "panel/btn1[2]" is the second btn1 somewhere under the first panel. There is no going back: if
// the first panel has no such button, the result is null even when a later panel has one. Only the
// whole path can name the root; an empty path also gives the root.
Node* findByPath(Node& root, std::string_view path) {
  if (path == root.name()) return &root;  // "stage"
  Node* at = &root;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Doubled, leading and trailing slashes are ignored, so "/a//b/" means "a/b".
    if (seg.empty()) continue;
    std::string_view name;
    std::size_t index = 1;
    if (!splitSegment(seg, name, index)) return nullptr;
    std::vector<Node*> found;
    collectNamed(*at, name, found);
    // Too few matches is a miss, never a fallback to the last one. The test also protects the
    // index - 1 below, since splitSegment lets no index under 1 through.
    if (found.size() < index) return nullptr;
    at = found[index - 1];
  }
  return at;
}

namespace {

// The box on the stage that a node and everything shown below it cover (empty: nothing).
Rect shownBox(const Node& n) {
  Rect box;
  std::function<void(const Node&)> add = [&](const Node& at) {
    // A hidden node takes everything below it out of the box. The parents of the starting node are
    // not looked at, so a node below a hidden parent still reports a box, while its "shown" field
    // says false.
    if (!at.visible()) return;
    const Size size = at.contentSize();
    // A node without a size, such as a plain container, adds nothing itself, but its children are
    // still visited.
    if (size.width > 0 && size.height > 0) {
      const Rect r = at.nodeToWorld().apply(Rect{0, 0, size.width, size.height});
      // The first box is taken over whole. Joining it with the empty starting box at 0,0 would
      // stretch the result to the stage's origin.
      if (box.empty()) {
        box = r;
      } else {
        // The union of two boxes: {0,0,10,10} and {5,5,10,10} have the smallest corner 0,0 and the
        // largest right and top 15, which gives {0,0,15,15}.
        const double l = std::min(box.x, r.x), b = std::min(box.y, r.y);
        box = {l, b, std::max(box.right(), r.right()) - l, std::max(box.top(), r.top()) - b};
      }
    }
    for (const auto& child : at.children()) add(*child);
  };
  add(n);
  return box;
}

}  // namespace

// Builds the fields that `print` shows and `expect` looks up by name. The common ones come first,
// then those that depend on the node's class, so a field such as "text" is simply absent on other
// nodes. Scripts refer to these names and number formats, so renaming a field breaks them.
std::vector<std::pair<std::string, std::string>> nodeState(const Node& n) {
  const Rect box = shownBox(n);
  std::vector<std::pair<std::string, std::string>> s = {
      {"kind", std::string(kindName(n.kind()))},
      {"name", n.name()},
      {"x", num(n.x())},
      {"y", num(n.y())},
      {"alpha", num(n.alpha())},
      {"scaleX", num(n.scaleX())},
      {"scaleY", num(n.scaleY())},
      {"visible", n.visible() ? "true" : "false"},
      {"shown", shownOnStage(n) ? "true" : "false"},
      {"z", std::to_string(n.zOrder())},
      {"tag", std::to_string(n.tag())},
      {"children", std::to_string(n.childCount())},
      {"box", num(box.x) + "," + num(box.y) + "," + num(box.width) + "," + num(box.height)},
  };
  const Color3 c = n.color();
  s.emplace_back("color", std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
  if (auto* t = dynamic_cast<const TextNode*>(&n)) s.emplace_back("text", t->text());
  // The button is tried before the sprite, so a node that is both gets a single "image" field,
  // holding the picture the button shows at the moment.
  if (auto* b = dynamic_cast<const Button*>(&n)) {
    s.emplace_back("enabled", b->isEnabled() ? "true" : "false");
    s.emplace_back("pressed", b->isPressed() ? "true" : "false");
    s.emplace_back("image", b->currentImage());
  } else if (auto* sp = dynamic_cast<const Sprite*>(&n)) {
    s.emplace_back("image", sp->texture());
  }
  if (auto* clip = dynamic_cast<const SpriteObject*>(&n)) {
    s.emplace_back("frame", std::to_string(clip->currentFrame()));
    s.emplace_back("totalFrames", std::to_string(clip->totalFrames()));
    s.emplace_back("sequence", clip->currentSequence());
    s.emplace_back("playing", clip->isPlaying() ? "true" : "false");
  }
  if (auto* v = dynamic_cast<const ScrollView*>(&n)) {
    s.emplace_back("offsetX", num(v->contentOffset().x));
    s.emplace_back("offsetY", num(v->contentOffset().y));
    s.emplace_back("moving", v->isMoving() ? "true" : "false");
  }
  if (auto* l = dynamic_cast<const ColorLayer*>(&n)) s.emplace_back("opacity", std::to_string(l->opacity()));
  return s;
}

namespace {

using Args = std::vector<std::string>;

// The check functions return an empty text for good arguments and otherwise the complaint that the
// parser prints. They run after the word count was verified, so they index up to the command's
// minimum without asking and test the size only for optional words.
std::string checkWait(const Args& a) {
  long long n = 0;
  return wholeIn(a[0], 0, kMaxWaitFrames, n) ? "" : range("FRAMES", 0, kMaxWaitFrames);
}

std::string checkDrag(const Args& a) {
  long long n = 0;
  if (a.size() == 3 && !wholeIn(a[2], 1, kMaxDragFrames, n)) return range("FRAMES", 1, kMaxDragFrames);
  return "";
}

std::string checkTouch(const Args& a) {
  if (a[0] != "began" && a[0] != "moved" && a[0] != "ended" && a[0] != "cancelled") {
    return "the phase is began, moved, ended or cancelled";
  }
  if (!stagePoint(a[1])) return "the point is X,Y with numbers within " + formatNumber(kMaxCoordinate);
  long long n = 0;
  if (a.size() == 3 && !wholeIn(a[2], 0, kMaxFinger, n)) return range("FINGER", 0, kMaxFinger);
  return "";
}

std::string checkCall(const Args& a) {
  long long n = 0;
  // The table allows one or two words for `call` as a whole; how many are right depends on the
  // host call, so it is settled here.
  if (a[0] == "setGameChannel") return a.size() == 2 ? "" : "setGameChannel needs the channel";
  if (a[0] == "rewardVideoCoin") return a.size() == 1 ? "" : "rewardVideoCoin takes nothing";
  if (a[0] == "completePayment") {
    return a.size() == 2 && wholeIn(a[1], 0, kMaxHandle, n) ? "" : range("HANDLE", 0, kMaxHandle);
  }
  return "unknown host call '" + a[0] + "' (setGameChannel, rewardVideoCoin, completePayment)";
}

std::string checkPay(const Args& a) {
  long long n = 0;
  return a.empty() || wholeIn(a[0], 0, kMaxHandle, n) ? "" : range("HANDLE", 0, kMaxHandle);
}

std::string checkClock(const Args& a) {
  long long n = 0;
  if (a[0] != "set" && a[0] != "advance") return "clock set SECONDS or clock advance SECONDS";
  // `set` takes a moment and may not go below the earliest one. `advance` takes a distance, so it
  // may be negative and move the clock back.
  const long long lo = a[0] == "set" ? kEarliestSeconds : -kLatestSeconds;
  return wholeIn(a[1], lo, kLatestSeconds, n) ? "" : range("SECONDS", lo, kLatestSeconds);
}

std::string checkDialog(const Args& a) {
  if ((a[0] == "help" && a.size() == 1) || (a[0] == "toast" && a.size() == 2) || a[0] == "shop") return "";
  return "the dialog is help, toast TEXT or shop [TIP]";
}

std::string checkScreenshot(const Args& a) {
  return a.size() == 2 && a[1] != "software" ? "the second word can only be 'software'" : "";
}

std::string checkFinish(const Args& a) {
  if (a[0] != "won" && a[0] != "lost") return "the outcome is won or lost";
  long long n = 0;
  for (std::size_t i = 1; i < a.size(); ++i) {
    // The upper bound fits an int, so the std::stoi calls in `finish` cannot overflow, and because
    // the whole text was read as a number they cannot throw for bad text either.
    if (!wholeIn(a[i], 0, 100000000, n)) return range("a score", 0, 100000000);
  }
  return "";
}

std::string checkDate(const Args& a) {
  std::tm t{};
  long long n = 0;
  // The three tests work together: exactly eight characters, all of them one number in range, and
  // then strptime, which refuses a month such as 13. The size test also keeps out zero-padded
  // forms such as 020261224, which the number range alone would accept.
  if (a[0].size() != 8 || !wholeIn(a[0], 19700101, 99991231, n) || !strptime(a[0].c_str(), "%Y%m%d", &t)) {
    return "the date is YYYYMMDD from 19700101 to 99991231, for instance 20261224";
  }
  return "";
}

std::string checkSeed(const Args& a) {
  long long n = 0;
  return parseInteger(a[0], n) && n >= 0 ? "" : "N must be a whole number of at least 0";
}

// "HAVE OP WANTED": numbers compare as numbers, texts only with == and !=.
bool compare(const std::string& have, const std::string& op, const std::string& wanted) {
  // Both sides must be numbers to compare as numbers, so "1.50" equals "1.5" but "abc" and "1" are
  // only compared as texts. Numbers closer than 1e-6 count as equal, which matches the six
  // decimals that num prints.
  double want = 0, got = 0;
  const bool numbers = parseNumber(wanted, want) && parseNumber(have, got);
  const bool equal = have == wanted || (numbers && std::abs(want - got) < 1e-6);
  // Equality is taken out of < and > so that the operators agree with ==: 0.9999999 against 1 is
  // equal, hence not less. An order operator between texts is false. The last branch stands for
  // >=, so the operator must have passed isComparison first.
  return op == "==" ? equal
         : op == "!=" ? !equal
         : !numbers   ? false
         : op == "<"  ? got < want && !equal
         : op == "<=" ? got < want || equal
         : op == ">"  ? got > want && !equal
                      : got > want || equal;
}

bool isComparison(const std::string& op) {
  static const char* ops[] = {"==", "!=", "<", "<=", ">", ">="};
  return std::find(std::begin(ops), std::end(ops), op) != std::end(ops);
}

std::string checkExpectSound(const Args& a) {
  long long n = 0;
  if (a.size() == 3 && !isComparison(a[1])) return "the comparison is ==, !=, <, <=, > or >=";
  // With two words the second is the count, with three it is the last one behind the operator, so
  // a.back() is right for both.
  if (a.size() > 1 && !wholeIn(a.back(), 0, kMaxWaitFrames, n)) return range("COUNT", 0, kMaxWaitFrames);
  return "";
}

std::string checkKey(const Args& a) {
  // Escape is accepted separately because it goes to the back key handler instead of the game
  // keys.
  return a[0] == "escape" || gameKeyNamed(a[0])
             ? ""
             : "unknown key '" + a[0] +
                   "' (left, right, up, down, space, enter, d, p, tab, shift-tab, pageup, pagedown, home, end, escape)";
}

std::string checkWheel(const Args& a) {
  long long n = 0;
  return wholeIn(a[0], -100, 100, n) ? "" : range("NOTCHES", -100, 100);
}


std::string checkExpectGame(const Args& a) {
  return a.size() == 3 && !isComparison(a[1]) ? "the comparison is ==, !=, <, <=, > or >=" : "";
}

std::string checkExpect(const Args& a) {
  // With three words there is no operator, and any value will do because == also compares texts.
  if (a.size() != 4) return "";
  if (!isComparison(a[2])) return "the comparison is ==, !=, <, <=, > or >=";
  double v = 0;
  // compare answers false to an order operator between texts, so such a line could never pass; it
  // is refused while parsing instead.
  if (a[2] != "==" && a[2] != "!=" && !parseNumber(a[3], v)) return "an order comparison needs a number";
  return "";
}

std::string checkShow(const Args& a) {
  if (a.size() == 2 && !stagePoint(a[1])) return "the position is X,Y with numbers within " + formatNumber(kMaxCoordinate);
  return "";
}

// For words that the command's check has already accepted. Text that cannot be read at all gives 0
// without a report, so a new command needs its check before it uses this.
long long whole(const std::string& text) {
  long long n = 0;
  parseInteger(text, n);
  return n;
}

// Stands outside the table because of its length. A miss is reported through the runner and the
// result stays true, so one wrong value does not keep the later checks from running.
bool runExpect(ScriptRunner& r, const Command& c) {
  const auto& a = c.args;
  Node* found = r.node(c, a[0]);
  // The runner's node() has already reported the missing node, so a second failure here would
  // count it twice.
  if (!found) return true;
  auto state = nodeState(*found);
  auto it = std::find_if(state.begin(), state.end(), [&](const auto& kv) { return kv.first == a[1]; });
  if (it == state.end()) {
    r.fail(c, "\"" + a[0] + "\" has no field " + a[1]);
    return true;
  }
  const std::string op = a.size() == 4 ? a[2] : "==";
  const std::string& wanted = a.back();
  if (!compare(it->second, op, wanted)) r.fail(c, "expected " + a[0] + " " + a[1] + " " + op + " \"" + wanted + "\", it is \"" + it->second + "\"");
  return true;
}

void logClock(ScriptRunner& r) {
  console::log("clock: " + std::to_string(r.clock().nowSeconds()) + " (" + r.clock().localDate() + ")");
}

}  // namespace

// The commands. Each entry is all there is to a command: the parser checks the word count
// and calls `check`, the runner calls `run`, and docs/automation.md lists the table (a
// test compares the two). Adding a command is adding an entry.
const std::vector<CommandDef>& commandTable() {
  // Built at the first call and kept until the program ends, so the pointers that findCommand
  // hands out stay valid. The run functions return false only to end the script; a failed check
  // calls fail and returns true.
  static const std::vector<CommandDef> table = {
      {"wait", "FRAMES", "runs FRAMES engine frames (0 is allowed)", 1, 1, checkWait,
       [](ScriptRunner& r, const Command& c) { return r.runFrames(c, whole(c.args[0])); }},
      {"tap", "TARGET", "a touch that begins and ends at once on the target", 1, 1, nullptr,
       [](ScriptRunner& r, const Command& c) {
         // Without a point, target() has already recorded the failure and no touch is sent.
         if (auto p = r.target(c, c.args[0])) {
           console::log("tap at (" + num(p->x) + ", " + num(p->y) + ")");
           display::currentStage()->tap(*p);
         }
         return true;
       }},
      {"drag", "FROM TO [FRAMES]",
       "a touch that begins at FROM, moves to TO in FRAMES steps (10 by default), one engine frame after each step, "
       "and ends there",
       2, 3, checkDrag,
       [](ScriptRunner& r, const Command& c) {
         // Both ends are looked up before either is tested, so a line with two wrong names reports
         // both. Both are also fixed before the touch begins: if the drag moves the target node,
         // the path still leads to where it was.
         auto from = r.target(c, c.args[0]);
         auto to = r.target(c, c.args[1]);
         if (!from || !to) return true;
         const long long steps = c.args.size() == 3 ? whole(c.args[2]) : 10;
         const StagePtr& stage = display::currentStage();
         stage->touchBegan(*from);
         for (long long i = 1; i <= steps; ++i) {
           // The step count is at least 1, so there is no division by zero, and the last step has
           // t = 1 and lands on TO. From x 0 to 100 in 4 steps the moves go to 25, 50, 75 and 100.
           double t = static_cast<double>(i) / static_cast<double>(steps);
           stage->touchMoved({from->x + (to->x - from->x) * t, from->y + (to->y - from->y) * t});
           // When the player has quit or the frame budget is spent, the script ends inside the
           // drag and no touchEnded is sent.
           if (!r.runFrames(c, 1)) return false;
         }
         stage->touchEnded(*to);
         return true;
       }},
      {"touch", "began|moved|ended|cancelled X,Y [FINGER]", "one touch phase, for fine control", 2, 3, checkTouch,
       [](ScriptRunner&, const Command& c) {
         const auto& a = c.args;
         // Dereferenced without a test because checkTouch has parsed the same text successfully.
         Point p = *stagePoint(a[1]);
         int id = a.size() == 3 ? static_cast<int>(whole(a[2])) : 0;
         const StagePtr& stage = display::currentStage();
         if (a[0] == "began") stage->touchBegan(p, id);
         if (a[0] == "moved") stage->touchMoved(p, id);
         if (a[0] == "ended") stage->touchEnded(p, id);
         if (a[0] == "cancelled") stage->touchCancelled(id);
         return true;
       }},
      {"call", "setGameChannel CHANNEL | rewardVideoCoin | completePayment HANDLE",
       "the host sets the store channel, reports a watched reward video, or reports a completed purchase", 1, 2,
       checkCall,
       [](ScriptRunner&, const Command& c) {
         const auto& a = c.args;
         if (a[0] == "setGameChannel") setGameChannel(a[1]);
         if (a[0] == "rewardVideoCoin") rewardVideoCoin();
         if (a[0] == "completePayment") completePayment(static_cast<int>(whole(a[1])));
         return true;
       }},
      {"pay", "[HANDLE]", "completes the most recent purchase the bridge was asked for (or the given one)", 0, 1,
       checkPay,
       [](ScriptRunner& r, const Command& c) {
         // Null when the installed bridge is of another class. That matters only without a handle,
         // since a given handle goes straight to completePayment.
         auto* logging = dynamic_cast<LoggingBridge*>(bridge());
         if (c.args.size() == 1) {
           completePayment(static_cast<int>(whole(c.args[0])));
         } else if (!logging) {
           r.fail(c, "pay needs the log or sandbox bridge (or a handle: pay HANDLE)");
         } else if (!logging->completeLatest()) {
           r.fail(c, "no purchase is waiting");
         }
         return true;
       }},
      {"clock", "set|advance SECONDS",
       "moves the wall clock (it stands still otherwise; it starts at the real time; it stays within the years "
       "1970 to 9999)",
       2, 2, checkClock,
       [](ScriptRunner& r, const Command& c) {
         // Logging the clock after the change shows the time that it really holds now.
         if (c.args[0] == "set") r.clock().set(whole(c.args[1]));
         if (c.args[0] == "advance") r.clock().advance(whole(c.args[1]));
         logClock(r);
         return true;
       }},
      {"date", "YYYYMMDD", "moves the clock to that date, same time of day", 1, 1, checkDate,
       [](ScriptRunner& r, const Command& c) {
         // Same time of day on the given date, so the clock and the date agree.
         std::tm t{};
         // The zeroed structure has no hours, minutes or seconds, so this is midnight of the date,
         // which timegm reads as UTC.
         strptime(c.args[0].c_str(), "%Y%m%d", &t);
         const auto midnight = static_cast<std::int64_t>(timegm(&t));
         // The remainder of a negative number is negative in C++, so a day is added and the
         // remainder taken again to land in 0 to 86399. At 90061 seconds the time of day is 3661;
         // with the date 19700103, whose midnight is 172800, the clock goes to 176461.
         const std::int64_t timeOfDay = ((r.clock().nowSeconds() % 86400) + 86400) % 86400;
         r.clock().set(midnight + timeOfDay);
         logClock(r);
         return true;
       }},
      {"seed", "N", "seeds the random generator", 1, 1, checkSeed,
       [](ScriptRunner&, const Command& c) {
         // checkSeed refuses negative numbers, so the cast to unsigned keeps the value.
         random().seed(static_cast<std::uint64_t>(whole(c.args[0])));
         return true;
       }},
      {"show", "LAYOUT [X,Y]", "builds a layout or clip by name and adds it to the stage (previews, tests)", 1, 2,
       checkShow,
       [](ScriptRunner&, const Command& c) {
         NodePtr shown = display::newSprite(c.args[0]);
         if (c.args.size() == 2) shown->setPosition(*stagePoint(c.args[1]));
         display::currentStage()->addChild(shown);
         return true;
       }},
      {"animate", "PATH NAME", "runs the node's named layout animation; prints `animation NAME finished` at its end",
       2, 2, nullptr,
       [](ScriptRunner& r, const Command& c) {
         if (Node* found = r.node(c, c.args[0])) {
           std::string name = c.args[1];
           // The callback holds its own copy of the name because it may run frames later, when
           // this function has long returned.
           transition::action(found->shared_from_this(), "animation:" + name,
                              [name] { console::log("animation " + name + " finished"); });
         }
         return true;
       }},
      {"print", "PATH", "prints the node's state (see below)", 1, 1, nullptr,
       [](ScriptRunner& r, const Command& c) {
         if (Node* found = r.node(c, c.args[0])) {
           std::string line = "node " + c.args[0] + ":";
           for (const auto& [k, v] : nodeState(*found)) {
             // A value with a blank is put in quotes so that the name=value pairs on the line can
             // still be told apart.
             line += " " + k + "=" + (v.find(' ') == std::string::npos ? v : "\"" + v + "\"");
           }
           console::log(line);
         }
         return true;
       }},
      {"tree", "[PATH]", "prints the names below the stage (or the node), one per line, indented", 0, 1, nullptr,
       [](ScriptRunner& r, const Command& c) {
         Node* root = c.args.empty() ? display::currentStage().get() : r.node(c, c.args[0]);
         if (!root) return true;
         // A std::function, because a lambda held in an auto variable cannot call itself by name.
         std::function<void(const Node&, int)> dump = [&](const Node& at, int depth) {
           console::log(std::string(static_cast<std::size_t>(depth) * 2, ' ') +
                        (at.name().empty() ? "(unnamed)" : at.name()) + " [" + std::string(kindName(at.kind())) +
                        (at.visible() ? "" : ", hidden") + "]");
           for (const auto& ch : at.children()) dump(*ch, depth + 1);
         };
         dump(*root, 0);
         return true;
       }},
      {"expect", "PATH FIELD [OP] VALUE",
       "checks a field of the node's state; OP is `==` (default), `!=`, `<`, `<=`, `>`, `>=`; numbers compare as "
       "numbers",
       3, 4, checkExpect, runExpect},
      {"expect-console", "TEXT",
       "checks that a console line containing TEXT was printed since the start (or since the line the previous "
       "`expect-console` matched)",
       1, 1, nullptr,
       [](ScriptRunner& r, const Command& c) {
         // A match moves the runner's mark forward, so the order of several `expect-console` lines
         // must follow the order of the printed lines.
         if (!r.consoleSeen(c.args[0])) r.fail(c, "no console line with \"" + c.args[0] + "\"");
         return true;
       }},
      {"expect-sound", "EFFECT [[OP] COUNT]",
       "checks that the effect (a file such as \"fx/unlock.mp3\", or an effect's name) was played since the start (or "
       "since the effect the previous `expect-sound EFFECT` matched); with COUNT, checks how many times it was played "
       "since the start (OP as for `expect`); the headless program plays no sound but remembers each one",
       1, 3, checkExpectSound,
       [](ScriptRunner& r, const Command& c) {
         const auto& a = c.args;
         const std::string file = SoundMaster::resolveEffect(a[0]);
         // The short form asks for the next playing of the effect and moves the mark behind it.
         // The form with a count looks at all calls since the start and leaves the mark alone, so
         // the two can be mixed.
         if (a.size() == 1) {
           if (!r.effectHeard(file)) r.fail(c, "no effect \"" + file + "\" was played");
           return true;
         }
         const std::string op = a.size() == 3 ? a[1] : "==";
         if (const std::string times = std::to_string(r.effectCount(file)); !compare(times, op, a.back())) {
           r.fail(c, "expected " + file + " played " + op + " " + a.back() + " times, it was played " + times);
         }
         return true;
       }},
      {"key", "left|right|up|down|space|enter|d|p|tab|shift-tab|pageup|pagedown|home|end|t|escape",
       "a key of the desktop player (escape is the back key); prints `key K: nothing took it` when no screen did", 1, 1,
       checkKey,
       [](ScriptRunner&, const Command& c) {
         const std::string& k = c.args[0];
         // The lookup is dereferenced only for names other than escape, and checkKey has let those
         // through only when gameKeyNamed knows them.
         const bool taken = k == "escape" ? handleBackKey() : handleKey(*gameKeyNamed(k));
         if (!taken) console::log("key " + k + ": nothing took it");
         return true;
       }},
      {"wheel", "NOTCHES", "the mouse wheel turns NOTCHES (-100 to 100, up positive); prints `wheel: nothing took it` when no screen did", 1, 1,
       checkWheel,
       [](ScriptRunner&, const Command& c) {
         if (!handleWheel(static_cast<double>(whole(c.args[0])))) console::log("wheel: nothing took it");
         return true;
       }},
      {"pointer", "TARGET|none", "the mouse pointer moves over the window to the target (no button held), or leaves it", 1, 1,
       nullptr,
       [](ScriptRunner& r, const Command& c) {
         // The word is tested before any path lookup, so a node called "none" cannot be reached by
         // that bare name here.
         if (c.args[0] == "none") {
           handlePointer(std::nullopt);
         } else if (auto p = r.target(c, c.args[0])) {
           handlePointer(*p);
         }
         return true;
       }},
      {"close", "", "the window manager closes the window (or SIGTERM): the screen on show learns it and the script ends", 0, 0, nullptr,
       [](ScriptRunner&, const Command&) {
         handleQuit();
         console::log("the window was closed");
         // False ends the script, so commands after `close` are not run; run() still prints its
         // summary and gives the exit status.
         return false;
       }},
      {"focus-lost", "", "the window loses the focus (the game pauses)", 0, 0, nullptr,
       [](ScriptRunner&, const Command&) {
         handleFocusLost();
         return true;
       }},
      {"game", "", "prints the game screen's state: mode, clock, score, wallet and board", 0, 0, nullptr,
       [](ScriptRunner& r, const Command& c) {
         GameView* view = currentGameView();
         if (!view) {
           r.fail(c, "no game on show");
           return true;
         }
         std::string line = "game:";
         for (const auto& [k, v] : describeGameScreen(*view)) line += " " + k + "=" + v;
         console::log(line);
         return true;
       }},
      {"expect-game", "FIELD [OP] VALUE", "checks a field of the game screen's state (as `game` prints it)", 2, 3,
       checkExpectGame,
       [](ScriptRunner& r, const Command& c) {
         const auto& a = c.args;
         GameView* view = currentGameView();
         if (!view) {
           r.fail(c, "no game on show");
           return true;
         }
         auto state = describeGameScreen(*view);
         auto it = std::find_if(state.begin(), state.end(), [&](const auto& kv) { return kv.first == a[0]; });
         const std::string op = a.size() == 3 ? a[1] : "==";
         if (it == state.end()) {
           r.fail(c, "the game has no field " + a[0]);
         } else if (!compare(it->second, op, a.back())) {
           r.fail(c, "expected the game's " + a[0] + " " + op + " \"" + a.back() + "\", it is \"" + it->second + "\"");
         }
         return true;
       }},
      {"finish", "won|lost SCORE [CARDS TIMEBONUS CLEARANCE]",
       "ends the level on show with a results record made here, as if the rules had handed it over (the rules stand still from then on): for scores a played game does not reach",
       2, 5, checkFinish,
       [](ScriptRunner& r, const Command& c) {
         GameView* view = currentGameView();
         const auto& a = c.args;
         ResultsVO results;
         results.wonGame = a[0] == "won";
         results.score = std::stoi(a[1]);
         // The optional scores are filled from left to right, and those left out keep the default
         // of the record.
         if (a.size() > 2) results.matchScore = std::stoi(a[2]);
         if (a.size() > 3) results.timeMatchScore = std::stoi(a[3]);
         if (a.size() > 4) results.clearanceBonus = std::stoi(a[4]);
         if (!view) {
           r.fail(c, "no game on show");
         } else if (std::string why = finishGame(*view, results); !why.empty()) {
           r.fail(c, why);
         }
         return true;
       }},
      {"exists", "PATH", "checks that a node is there", 1, 1, nullptr,
       [](ScriptRunner& r, const Command& c) {
         r.node(c, c.args[0]);
         return true;
       }},
      {"missing", "PATH", "checks that no node is there", 1, 1, nullptr,
       [](ScriptRunner& r, const Command& c) {
         // Uses findByPath directly, because the runner's node() would count the absence wanted
         // here as a failure.
         if (findByPath(*display::currentStage(), c.args[0])) r.fail(c, "\"" + c.args[0] + "\" exists");
         return true;
       }},
      {"echo", "TEXT...", "prints the text", 0, 99, nullptr,
       [](ScriptRunner&, const Command& c) {
         std::string text;
         // Words are joined with one blank each, so the spacing between unquoted words is lost: a,
         // three blanks and "b  c" print as a b  c, where only the quoted blanks survive.
         for (const auto& w : c.args) text += (text.empty() ? "" : " ") + w;
         console::log(text);
         return true;
       }},
      {"back", "", "presses the back key (Escape); prints `back key: taken`, or `back key: not taken (the game would close)`", 0, 0, nullptr,
       [](ScriptRunner&, const Command&) {
         console::log(handleBackKey() ? "back key: taken" : "back key: not taken (the game would close)");
         return true;
       }},
      {"dialog", "help | toast TEXT | shop [TIP]", "opens a shared dialog on the current screen, as a screen's button would: the help dialog, a message toast, or the coin shop of the current store channel (its purchases credit the wallet), with TIP in place of the shop's tip", 1, 2, checkDialog,
       [](ScriptRunner&, const Command& c) {
         const auto& a = c.args;
         if (a[0] == "help") openHelpDialog();
         if (a[0] == "toast") showMessageDialog(a[1]);
         // An absent TIP is passed as nullopt and not as an empty text, so the shop can tell "no
         // tip given" from a tip that is empty.
         if (a[0] == "shop") openCoinShop({}, a.size() == 2 ? std::optional<std::string>(a[1]) : std::nullopt);
         return true;
       }},
      {"screenshot", "FILE [software]",
       "writes the screen as a PNG: in the window as the window shows it, headless (or with `software`) as the "
       "software renderer draws the same scene",
       1, 2, checkScreenshot,
       [](ScriptRunner& r, const Command& c) {
         std::string why;
         // The size is enough to ask for the software renderer, since checkScreenshot allows no
         // other second word.
         if (r.screenshot(c.args[0], c.args.size() == 2, &why)) {
           console::log("screenshot: " + c.args[0]);
         } else {
           r.fail(c, "no screenshot: " + why);
         }
         return true;
       }},
      {"start", "", "starts the game here (at most once; see above)", 0, 0, nullptr,
       // The runner starts the game at this line; a second one is refused by the parser.
       [](ScriptRunner&, const Command&) { return true; }},
      {"quit", "", "ends the script here", 0, 0, nullptr, [](ScriptRunner&, const Command&) { return false; }},
  };
  return table;
}

const CommandDef* findCommand(std::string_view name) {
  // Names match exactly, including case. If two entries had the same name, the first would win and
  // the second would never run.
  for (const auto& def : commandTable()) {
    if (def.name == name) return &def;
  }
  return nullptr;
}

std::string CommandDef::usage() const {
  std::string text(name);
  if (!arguments.empty()) text.append(" ").append(arguments);
  return text;
}

// Renders the command table as Markdown. Only the usage text has its bars escaped, as in `clock
// set\|advance SECONDS`; a help text goes in unchanged, so a new one must not contain a bar or a
// line break.
std::string commandReference() {
  std::string text = "| command | what it does |\n|---|---|\n";
  for (const auto& def : commandTable()) {
    std::string usage;
    for (char ch : def.usage()) {
      if (ch == '|') usage += '\\';  // a bar inside a table cell
      usage += ch;
    }
    text.append("| `").append(usage).append("` | ").append(def.help).append(" |\n");
  }
  return text;
}

// The clock takes the real time once, here. After that it moves when a command sets or advances
// it.
ScriptRunner::ScriptRunner() : clock_(static_cast<std::int64_t>(std::time(nullptr))) {}

ScriptRunner::~ScriptRunner() {
  // A runner that was only used for parsing has replaced nothing, so it must not reset what others
  // have set.
  if (!installed_) return;
  // The sink captures this runner, and the clock and audio were handed over as addresses of its
  // members. All three are withdrawn here, or a later console line, time query or sound would
  // reach a destroyed object.
  console::setSink(std::move(previousSink_));
  setClock(nullptr);
  setAudio(nullptr);
}

bool ScriptRunner::load(const std::filesystem::path& file) {
  std::string why;
  auto text = readTextFile(file, kMaxScriptBytes, &why);
  if (!text) {
    std::fprintf(stderr, "brindlewick: cannot read the script %s: %s\n", file.string().c_str(), why.c_str());
    return false;
  }
  return parse(*text, file.string());
}

// Reads the whole text even after an error, so one pass reports every bad line; the result is
// false if there was one, although the good commands are kept. Parse before running: the list is
// replaced here, but the position in it is not rewound.
bool ScriptRunner::parse(std::string_view text, std::string_view sourceName) {
  source_ = std::string(sourceName);
  commands_.clear();
  bool ok = true;
  int lineNo = 0;
  std::size_t pos = 0;
  // The bound is inclusive so that a last line without a newline is read: in "a\nb" the second
  // line starts at 2, and the position then goes to 4, past the size 3. A text that ends in a
  // newline gives one more empty line, which is skipped.
  while (pos <= text.size()) {
    auto end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
    ++lineNo;
    std::vector<std::string> words;
    std::string error;
    auto report = [&](const std::string& what) {
      std::fprintf(stderr, "%s:%d: %s\n", source_.c_str(), lineNo, what.c_str());
      ok = false;
    };
    if (!tokenize(line, words, error)) {
      report(error);
      continue;
    }
    if (words.empty()) continue;
    Command c{lineNo, words[0], {words.begin() + 1, words.end()}};
    const CommandDef* def = findCommand(c.verb);
    if (!def) {
      report("unknown command '" + c.verb + "' (the commands: " + commandNames() + ")");
      continue;
    }
    // Must stay ahead of the check function, which indexes the arguments without testing how many
    // there are.
    if (c.args.size() < def->minArgs || c.args.size() > def->maxArgs) {
      report("usage: " + def->usage());
      continue;
    }
    // Looks only at commands already accepted, so the complaint falls on the second `start` and
    // not on the first.
    if (c.verb == "start" && std::any_of(commands_.begin(), commands_.end(), [](const Command& d) { return d.verb == "start"; })) {
      report("the game starts only once (usage: start)");
      continue;
    }
    if (def->check) {
      if (std::string bad = def->check(c.args); !bad.empty()) {
        report(bad + " (usage: " + def->usage() + ")");
        continue;
      }
    }
    commands_.push_back(std::move(c));
  }
  return ok;
}

std::string ScriptRunner::commandNames() {
  std::string names;
  for (const auto& def : commandTable()) names.append(names.empty() ? "" : ", ").append(def.name);
  return names;
}

void ScriptRunner::install() {
  // Both runBeforeStart() and run() call this. A second pass would save the runner's own sink as
  // the previous one, and the destructor would then put back a sink that points to the dead
  // runner.
  if (installed_) return;
  installed_ = true;
  setClock(&clock_);
  setAudio(&audio_);
  // Lines still go to standard output at once; the runner also keeps them for checks.
  previousSink_ = console::setSink([this](std::string_view line) {
    // Every line is kept until the runner goes, since consoleSeen refers to lines by their index.
    seen_.emplace_back(line);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  });
}

// Runs the commands ahead of `start` and leaves the position just behind it for run() to go on
// from. Without a `start` line nothing is executed here and the whole script is left to run().
// False means that the script ended before it reached `start`.
bool ScriptRunner::runBeforeStart() {
  install();
  const bool hasStart = std::any_of(commands_.begin(), commands_.end(), [](const Command& c) { return c.verb == "start"; });
  if (!hasStart) return true;
  while (next_ < commands_.size()) {
    const Command& c = commands_[next_++];
    if (c.verb == "start") {
      console::log("> start");
      return true;
    }
    if (!execute(c)) {
      // Remembered for run(), which would otherwise go on with the commands after the one that
      // ended the script.
      stopped_ = true;
      return false;
    }
  }
  return true;
}

// Executes what is left and gives the exit status: 0 without failures, 1 otherwise. The summary is
// printed even when the script was already stopped, and failures from before `start` count as
// well.
int ScriptRunner::run() {
  install();
  while (!stopped_ && next_ < commands_.size()) {
    if (!execute(commands_[next_++])) break;
  }
  console::log("script: done, " + std::to_string(failures_) + (failures_ == 1 ? " failure" : " failures"));
  return failures_ == 0 ? 0 : 1;
}

// Counts and prints but does not stop anything; whether the script goes on is decided by what the
// command returns. The text begins with the source and line, as parse errors do.
void ScriptRunner::fail(const Command& c, const std::string& what) {
  ++failures_;
  console::log(source_ + ":" + std::to_string(c.line) + ": " + what);
}

Node* ScriptRunner::node(const Command& c, const std::string& path) {
  Node* n = findByPath(*display::currentStage(), path);
  if (!n) fail(c, "no node at \"" + path + "\"");
  return n;
}

std::optional<Point> ScriptRunner::target(const Command& c, const std::string& arg) {
  // Coordinates are tried before names. A point out of range, such as 2000000,0, is not a point
  // here and is then looked up as a path, so the failure speaks of a missing node.
  if (auto p = stagePoint(arg)) return p;
  Node* n = node(c, arg);
  if (!n) return std::nullopt;
  // The touch still goes out, as a finger would; the note says why nothing may answer.
  if (!shownOnStage(*n)) console::log("note: \"" + arg + "\" is not shown");
  // The centre of the touch area in stage coordinates, which need not be the centre of the
  // picture: a box at x 10 with width 40 gives x 30.
  Rect box = n->nodeToWorld().apply(n->touchArea());
  return Point{box.x + box.width / 2, box.y + box.height / 2};
}

// All frames that a script runs are taken from one budget, so many permitted waits together still
// come to an end. With 5 frames left, a wait of 8 runs 5, records a failure and ends the script; a
// wait of exactly 5 passes.
bool ScriptRunner::runFrames(const Command& c, long long frames) {
  const long long allowed = std::min(frames, frameBudget_);
  frameBudget_ -= allowed;
  // A host that supplies its own frame function is used in place of the headless loop; both get
  // the number already cut to the budget.
  if (host_.runFrames) {
    host_.runFrames(static_cast<long>(allowed));
  } else {
    headless::runFrames(static_cast<long>(allowed));
  }
  // The player chose to quit: the program closes here, and so does the script.
  if (quitRequested()) {
    console::log("the game closes: the player quit");
    return false;
  }
  if (allowed == frames) return true;
  fail(c, "the script has used up its frames; it ends here");
  return false;
}

bool ScriptRunner::screenshot(const std::filesystem::path& file, bool software, std::string* error) const {
  if (host_.screenshot) return host_.screenshot(file, software, error);
  // The reason is optional for the caller, so the pointer is tested before it is written.
  if (error) *error = "no pictures can be taken here";
  return false;
}

// Looks for the next playing of the effect from the mark onwards. A miss leaves the mark where it
// was, so a failed check does not disturb the ones after it.
bool ScriptRunner::effectHeard(std::string_view file) {
  const auto& calls = audio_.calls;
  for (std::size_t i = heardFrom_; i < calls.size(); ++i) {
    // The recorder logs other operations too, so the name of the operation is compared as well as
    // the file.
    if (calls[i].op == "playEffect" && calls[i].file == file) {
      heardFrom_ = i + 1;  // the next check listens after this effect
      return true;
    }
  }
  return false;
}

long long ScriptRunner::effectCount(std::string_view file) const {
  return std::count_if(audio_.calls.begin(), audio_.calls.end(),
                       [&](const RecordingAudio::Call& call) { return call.op == "playEffect" && call.file == file; });
}

bool ScriptRunner::consoleSeen(std::string_view text) {
  for (std::size_t i = seenFrom_; i < seen_.size(); ++i) {
    // execute() echoes each command before running it, so the line "> expect-console TEXT" holds
    // the wanted text and would match itself. Only echoes of this command are left out: the echo
    // of an `echo` line, for example, does match.
    if (seen_[i].find(text) != std::string::npos && seen_[i].rfind("> expect-console", 0) != 0) {
      seenFrom_ = i + 1;  // the next check looks after this line
      return true;
    }
  }
  return false;
}

// The echo goes out before the command runs, so its output and any failure stand below it in the
// log. Arguments are echoed without their quotes.
bool ScriptRunner::execute(const Command& c) {
  std::string echo = "> " + c.verb;
  for (const auto& w : c.args) echo += " " + w;
  console::log(echo);
  const CommandDef* def = findCommand(c.verb);
  // The lookup finds every command that came through parse(), which keeps only known ones; a null
  // result would end the script.
  return def && def->run(*this, c);
}

}  // namespace bw::automation
