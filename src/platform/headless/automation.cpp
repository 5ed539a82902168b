#include "platform/headless/automation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "wallet/host_entry.h"
#include "core/value.h"
#include "host/bridges.h"
#include "host/button.h"
#include "host/color_layer.h"
#include "host/display.h"
#include "host/label.h"
#include "host/random.h"
#include "host/scroll_view.h"
#include "host/sprite_object.h"
#include "host/audio.h"
#include "host/back_key.h"
#include "host/key_input.h"
#include "platform/headless/headless_loop.h"
#include "sound/sound_master.h"
#include "view/game_view_state.h"

namespace bw::automation {
namespace {

// Splits a line into words; "double quoted" words may hold blanks (\" and \\ escape).
bool tokenize(std::string_view line, std::vector<std::string>& out, std::string& error) {
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    if (line[i] == '#') break;  // a comment runs to the end of the line
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char ch = line[i++];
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
    out.push_back(std::move(word));
  }
  return true;
}

bool parseInteger(std::string_view text, long long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

bool parseNumber(std::string_view text, double& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// "x,y" as a point.
std::optional<Point> parsePoint(std::string_view text) {
  auto comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  Point p;
  if (!parseNumber(text.substr(0, comma), p.x) || !parseNumber(text.substr(comma + 1), p.y)) return std::nullopt;
  return p;
}

struct Verb {
  std::size_t minArgs;
  std::size_t maxArgs;
  const char* usage;
};

const std::map<std::string, Verb, std::less<>>& verbs() {
  static const std::map<std::string, Verb, std::less<>> table = {
      {"wait", {1, 1, "wait FRAMES"}},
      {"tap", {1, 1, "tap PATH|X,Y"}},
      {"drag", {2, 3, "drag FROM TO [FRAMES]"}},
      {"touch", {2, 3, "touch began|moved|ended|cancelled X,Y [FINGER]"}},
      {"call", {1, 2, "call setGameChannel CHANNEL | call rewardVideoCoin | call completePayment HANDLE"}},
      {"pay", {0, 1, "pay [HANDLE]"}},
      {"clock", {2, 2, "clock set|advance SECONDS"}},
      {"date", {1, 1, "date YYYYMMDD"}},
      {"seed", {1, 1, "seed N"}},
      {"print", {1, 1, "print PATH"}},
      {"tree", {0, 1, "tree [PATH]"}},
      {"expect", {3, 4, "expect PATH FIELD [==|!=|<|<=|>|>=] VALUE"}},
      {"expect-console", {1, 1, "expect-console TEXT"}},
      {"exists", {1, 1, "exists PATH"}},
      {"missing", {1, 1, "missing PATH"}},
      {"echo", {0, 99, "echo TEXT"}},
      {"quit", {0, 0, "quit"}},
      {"start", {0, 0, "start"}},
      {"show", {1, 2, "show LAYOUT [X,Y]"}},
      {"animate", {2, 2, "animate PATH ANIMATION"}},
      {"key", {1, 1, "key left|right|up|down|space|enter|d|p|escape"}},
      {"focus-lost", {0, 0, "focus-lost"}},
      {"game", {0, 0, "game"}},
      {"expect-game", {2, 3, "expect-game FIELD [==|!=|<|<=|>|>=] VALUE"}},
      {"expect-sound", {2, 3, "expect-sound EFFECT [==|!=|<|<=|>|>=] COUNT"}},
  };
  return table;
}

// Checks the arguments of a command whose word count is right; "" when fine.
std::string checkArgs(const Command& c) {
  const auto& a = c.args;
  long long n = 0;
  if (c.verb == "wait" && (!parseInteger(a[0], n) || n < 0)) return "FRAMES must be a whole number of at least 0";
  if (c.verb == "drag" && a.size() == 3 && (!parseInteger(a[2], n) || n < 1)) return "FRAMES must be at least 1";
  if (c.verb == "touch") {
    if (a[0] != "began" && a[0] != "moved" && a[0] != "ended" && a[0] != "cancelled") {
      return "the phase is began, moved, ended or cancelled";
    }
    if (!parsePoint(a[1])) return "the point is X,Y";
    if (a.size() == 3 && !parseInteger(a[2], n)) return "FINGER must be a whole number";
  }
  if (c.verb == "call") {
    if (a[0] == "setGameChannel" && a.size() != 2) return "setGameChannel needs the channel";
    if (a[0] == "rewardVideoCoin" && a.size() != 1) return "rewardVideoCoin takes nothing";
    if (a[0] == "completePayment" && (a.size() != 2 || !parseInteger(a[1], n))) {
      return "completePayment needs the purchase's handle";
    }
    if (a[0] != "setGameChannel" && a[0] != "rewardVideoCoin" && a[0] != "completePayment") {
      return "unknown host call '" + a[0] + "' (setGameChannel, rewardVideoCoin, completePayment)";
    }
  }
  if (c.verb == "pay" && a.size() == 1 && !parseInteger(a[0], n)) return "HANDLE must be a whole number";
  if (c.verb == "clock") {
    if (a[0] != "set" && a[0] != "advance") return "clock set SECONDS or clock advance SECONDS";
    if (!parseInteger(a[1], n)) return "SECONDS must be a whole number";
  }
  if (c.verb == "date") {
    std::tm t{};
    if (a[0].size() != 8 || !parseInteger(a[0], n) || !strptime(a[0].c_str(), "%Y%m%d", &t)) {
      return "the date is YYYYMMDD, for instance 20261224";
    }
  }
  if (c.verb == "expect" && a.size() == 4) {
    static const char* ops[] = {"==", "!=", "<", "<=", ">", ">="};
    if (std::find(std::begin(ops), std::end(ops), a[2]) == std::end(ops)) return "the comparison is ==, !=, <, <=, > or >=";
    double v = 0;
    if (a[2] != "==" && a[2] != "!=" && !parseNumber(a[3], v)) return "an order comparison needs a number";
  }
  if (c.verb == "show" && a.size() == 2 && !parsePoint(a[1])) return "the position is X,Y";
  if (c.verb == "key" && a[0] != "escape" && !gameKeyNamed(a[0])) return "unknown key '" + a[0] + "'";
  if ((c.verb == "expect-game" || c.verb == "expect-sound") && a.size() == 3) {
    static const char* ops[] = {"==", "!=", "<", "<=", ">", ">="};
    if (std::find(std::begin(ops), std::end(ops), a[1]) == std::end(ops)) return "the comparison is ==, !=, <, <=, > or >=";
  }
  if (c.verb == "expect-sound" && !parseInteger(a.back(), n)) return "COUNT must be a whole number";
  if (c.verb == "seed" && (!parseInteger(a[0], n) || n < 0)) return "N must be a whole number of at least 0";
  return "";
}

// One path segment: "btn1" or "btn1[2]".
bool splitSegment(std::string_view seg, std::string_view& name, int& index) {
  index = 1;
  name = seg;
  auto open = seg.find('[');
  if (open == std::string_view::npos) return true;
  if (seg.back() != ']') return false;
  long long n = 0;
  if (!parseInteger(seg.substr(open + 1, seg.size() - open - 2), n) || n < 1) return false;
  index = static_cast<int>(n);
  name = seg.substr(0, open);
  return true;
}

void collectNamed(Node& at, std::string_view name, std::vector<Node*>& out) {
  for (const auto& c : at.children()) {
    if (c->name() == name) out.push_back(c.get());
    collectNamed(*c, name, out);
  }
}

bool shownOnStage(const Node& n) {
  for (const Node* p = &n; p; p = p->parent()) {
    if (!p->visible()) return false;
  }
  return n.isOnStage();
}

// Counts every effect played (by file) and passes each call on to the engine it wraps.
class CountingAudio final : public AudioEngine {
 public:
  void wrap(AudioEngine& inner) { inner_ = &inner; }
  void playMusic(const std::string& f, bool loop) override { inner_->playMusic(f, loop); }
  void stopMusic() override { inner_->stopMusic(); }
  void setMusicVolume(double l) override { inner_->setMusicVolume(l); }
  void playEffect(const std::string& f, bool loop, double v) override {
    ++played[f];
    inner_->playEffect(f, loop, v);
  }
  void preloadEffect(const std::string& f) override { inner_->preloadEffect(f); }
  void setEffectsVolume(double l) override { inner_->setEffectsVolume(l); }
  std::map<std::string, long long> played;

 private:
  NullAudio silent_;
  AudioEngine* inner_ = &silent_;
};

CountingAudio& soundLog() {
  static CountingAudio counting;
  return counting;
}

// "a OP b" for numbers, or == / != for texts.
bool compare(const std::string& have, const std::string& op, const std::string& wanted) {
  double want = 0, got = 0;
  const bool numbers = parseNumber(wanted, want) && parseNumber(have, got);
  const bool equal = have == wanted || (numbers && std::abs(want - got) < 1e-6);
  return op == "==" ? equal
         : op == "!=" ? !equal
         : !numbers   ? false
         : op == "<"  ? got < want && !equal
         : op == "<=" ? got < want || equal
         : op == ">"  ? got > want && !equal
                      : got > want || equal;
}

std::string num(double v) { return formatNumber(std::abs(v) < 1e-9 ? 0.0 : std::round(v * 1e6) / 1e6); }

}  // namespace

Node* findByPath(Node& root, std::string_view path) {
  if (path == root.name()) return &root;  // "stage"
  Node* at = &root;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (seg.empty()) continue;
    std::string_view name;
    int index = 1;
    if (!splitSegment(seg, name, index)) return nullptr;
    std::vector<Node*> found;
    collectNamed(*at, name, found);
    if (static_cast<int>(found.size()) < index) return nullptr;
    at = found[static_cast<std::size_t>(index - 1)];
  }
  return at;
}

std::vector<std::pair<std::string, std::string>> nodeState(const Node& n) {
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
  };
  Color3 c = n.color();
  if (c != Color3{}) s.emplace_back("color", std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
  if (auto* t = dynamic_cast<const TextNode*>(&n)) s.emplace_back("text", t->text());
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

ScriptRunner::ScriptRunner() : clock_(static_cast<std::int64_t>(std::time(nullptr))) {}

ScriptRunner::~ScriptRunner() {
  if (!installed_) return;
  console::setSink(std::move(previousSink_));
  setClock(nullptr);
  if (&audio() == &soundLog()) setAudio(nullptr);
}

bool ScriptRunner::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "brindlewick: cannot read the script %s\n", file.string().c_str());
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), file.filename().string());
}

bool ScriptRunner::parse(std::string_view text, std::string_view sourceName) {
  source_ = std::string(sourceName);
  commands_.clear();
  bool ok = true;
  int lineNo = 0;
  std::size_t pos = 0;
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
    auto verb = verbs().find(c.verb);
    if (verb == verbs().end()) {
      report("unknown command '" + c.verb + "'");
      continue;
    }
    if (c.args.size() < verb->second.minArgs || c.args.size() > verb->second.maxArgs) {
      report("usage: " + std::string(verb->second.usage));
      continue;
    }
    if (c.verb == "start" && std::any_of(commands_.begin(), commands_.end(), [](const Command& d) { return d.verb == "start"; })) {
      report("the game starts only once");
      continue;
    }
    if (std::string bad = checkArgs(c); !bad.empty()) {
      report(bad + " (usage: " + verb->second.usage + ")");
      continue;
    }
    commands_.push_back(std::move(c));
  }
  return ok;
}

void ScriptRunner::install() {
  if (installed_) return;
  installed_ = true;
  setClock(&clock_);
  // Every effect the game plays is counted for expect-sound.
  if (&audio() != &soundLog()) {
    soundLog().wrap(audio());
    setAudio(&soundLog());
  }
  // Lines still go to standard output at once; the runner also keeps them for checks.
  previousSink_ = console::setSink([this](std::string_view line) {
    seen_.emplace_back(line);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  });
}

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
      stopped_ = true;
      return false;
    }
  }
  return true;
}

int ScriptRunner::run() {
  install();
  while (!stopped_ && next_ < commands_.size()) {
    if (!execute(commands_[next_++])) break;
  }
  console::log("script: done, " + std::to_string(failures_) + (failures_ == 1 ? " failure" : " failures"));
  return failures_ == 0 ? 0 : 1;
}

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
  if (auto p = parsePoint(arg)) return p;
  Node* n = node(c, arg);
  if (!n) return std::nullopt;
  // The touch still goes out, as a finger would; the note says why nothing may answer.
  if (!shownOnStage(*n)) console::log("note: \"" + arg + "\" is not shown");
  Rect box = n->nodeToWorld().apply(n->touchArea());
  return Point{box.x + box.width / 2, box.y + box.height / 2};
}

bool ScriptRunner::execute(const Command& c) {
  const auto& a = c.args;
  std::string echo = "> " + c.verb;
  for (const auto& w : a) echo += " " + w;
  console::log(echo);
  const StagePtr& stage = display::currentStage();
  long long n = 0;

  if (c.verb == "wait") {
    parseInteger(a[0], n);
    headless::runFrames(static_cast<long>(n));
  } else if (c.verb == "tap") {
    if (auto p = target(c, a[0])) {
      console::log("tap at (" + num(p->x) + ", " + num(p->y) + ")");
      stage->tap(*p);
    }
  } else if (c.verb == "drag") {
    auto from = target(c, a[0]);
    auto to = target(c, a[1]);
    if (from && to) {
      long long steps = 10;
      if (a.size() == 3) parseInteger(a[2], steps);
      stage->touchBegan(*from);
      for (long long i = 1; i <= steps; ++i) {
        double t = static_cast<double>(i) / static_cast<double>(steps);
        stage->touchMoved({from->x + (to->x - from->x) * t, from->y + (to->y - from->y) * t});
        headless::runFrames(1);
      }
      stage->touchEnded(*to);
    }
  } else if (c.verb == "touch") {
    Point p = *parsePoint(a[1]);
    long long finger = 0;
    if (a.size() == 3) parseInteger(a[2], finger);
    int id = static_cast<int>(finger);
    if (a[0] == "began") stage->touchBegan(p, id);
    if (a[0] == "moved") stage->touchMoved(p, id);
    if (a[0] == "ended") stage->touchEnded(p, id);
    if (a[0] == "cancelled") stage->touchCancelled(id);
  } else if (c.verb == "call") {
    if (a[0] == "setGameChannel") setGameChannel(a[1]);
    if (a[0] == "rewardVideoCoin") rewardVideoCoin();
    if (a[0] == "completePayment") {
      parseInteger(a[1], n);
      completePayment(static_cast<int>(n));
    }
  } else if (c.verb == "pay") {
    auto* logging = dynamic_cast<LoggingBridge*>(bridge());
    if (a.size() == 1) {
      parseInteger(a[0], n);
      completePayment(static_cast<int>(n));
    } else if (!logging) {
      fail(c, "pay needs the log or sandbox bridge (or a handle: pay HANDLE)");
    } else if (!logging->completeLatest()) {
      fail(c, "no purchase is waiting");
    }
  } else if (c.verb == "clock") {
    parseInteger(a[1], n);
    if (a[0] == "set") clock_.set(n);
    if (a[0] == "advance") clock_.advance(n);
    console::log("clock: " + std::to_string(clock_.nowSeconds()) + " (" + clock_.localDate() + ")");
  } else if (c.verb == "date") {
    // Same time of day on the given date, so the clock and the date agree.
    std::tm t{};
    strptime(a[0].c_str(), "%Y%m%d", &t);
    std::int64_t midnight = static_cast<std::int64_t>(timegm(&t));
    std::int64_t timeOfDay = ((clock_.nowSeconds() % 86400) + 86400) % 86400;
    clock_.set(midnight + timeOfDay);
    console::log("clock: " + std::to_string(clock_.nowSeconds()) + " (" + clock_.localDate() + ")");
  } else if (c.verb == "seed") {
    parseInteger(a[0], n);
    random().seed(static_cast<std::uint64_t>(n));
  } else if (c.verb == "print") {
    if (Node* found = node(c, a[0])) {
      std::string line = "node " + a[0] + ":";
      for (const auto& [k, v] : nodeState(*found)) line += " " + k + "=" + (v.find(' ') == std::string::npos ? v : "\"" + v + "\"");
      console::log(line);
    }
  } else if (c.verb == "tree") {
    Node* root = a.empty() ? stage.get() : node(c, a[0]);
    if (root) {
      std::function<void(const Node&, int)> dump = [&](const Node& at, int depth) {
        console::log(std::string(static_cast<std::size_t>(depth) * 2, ' ') + (at.name().empty() ? "(unnamed)" : at.name()) +
                     " [" + std::string(kindName(at.kind())) + (at.visible() ? "" : ", hidden") + "]");
        for (const auto& ch : at.children()) dump(*ch, depth + 1);
      };
      dump(*root, 0);
    }
  } else if (c.verb == "expect") {
    if (Node* found = node(c, a[0])) {
      auto state = nodeState(*found);
      auto it = std::find_if(state.begin(), state.end(), [&](const auto& kv) { return kv.first == a[1]; });
      if (it == state.end()) {
        fail(c, "\"" + a[0] + "\" has no field " + a[1]);
      } else {
        const std::string op = a.size() == 4 ? a[2] : "==";
        const std::string& wanted = a.back();
        if (!compare(it->second, op, wanted)) {
          fail(c, "expected " + a[0] + " " + a[1] + " " + op + " \"" + wanted + "\", it is \"" + it->second + "\"");
        }
      }
    }
  } else if (c.verb == "expect-console") {
    bool found = false;
    for (std::size_t i = seenFrom_; i < seen_.size(); ++i) {
      if (seen_[i].find(a[0]) != std::string::npos && seen_[i].rfind("> expect-console", 0) != 0) {
        found = true;
        seenFrom_ = i + 1;  // the next check looks after this line
        break;
      }
    }
    if (!found) fail(c, "no console line with \"" + a[0] + "\"");
  } else if (c.verb == "exists") {
    node(c, a[0]);
  } else if (c.verb == "missing") {
    if (findByPath(*stage, a[0])) fail(c, "\"" + a[0] + "\" exists");
  } else if (c.verb == "echo") {
    std::string text;
    for (const auto& w : a) text += (text.empty() ? "" : " ") + w;
    console::log(text);
  } else if (c.verb == "show") {
    NodePtr shown = display::newSprite(a[0]);
    if (a.size() == 2) shown->setPosition(*parsePoint(a[1]));
    stage->addChild(shown);
  } else if (c.verb == "animate") {
    if (Node* found = node(c, a[0])) {
      std::string name = a[1];
      transition::action(found->shared_from_this(), "animation:" + name,
                         [name] { console::log("animation " + name + " finished"); });
    }
  } else if (c.verb == "key") {
    if (a[0] == "escape") {
      if (!handleBackKey()) console::log("key escape: nothing took it");
    } else if (!handleKey(*gameKeyNamed(a[0]))) {
      console::log("key " + a[0] + ": nothing took it");
    }
  } else if (c.verb == "focus-lost") {
    handleFocusLost();
  } else if (c.verb == "game" || c.verb == "expect-game") {
    GameView* view = currentGameView();
    if (!view) {
      fail(c, "no game on show");
    } else if (c.verb == "game") {
      std::string line = "game:";
      for (const auto& [k, v] : describeGameScreen(*view)) line += " " + k + "=" + v;
      console::log(line);
    } else {
      auto state = describeGameScreen(*view);
      auto it = std::find_if(state.begin(), state.end(), [&](const auto& kv) { return kv.first == a[0]; });
      const std::string op = a.size() == 3 ? a[1] : "==";
      if (it == state.end()) {
        fail(c, "the game has no field " + a[0]);
      } else if (!compare(it->second, op, a.back())) {
        fail(c, "expected the game's " + a[0] + " " + op + " \"" + a.back() + "\", it is \"" + it->second + "\"");
      }
    }
  } else if (c.verb == "expect-sound") {
    const std::string file = SoundMaster::resolveEffect(a[0]);
    const std::string op = a.size() == 3 ? a[1] : "==";
    const std::string count = std::to_string(soundLog().played[file]);
    if (!compare(count, op, a.back())) {
      fail(c, "expected " + file + " played " + op + " " + a.back() + " times, it played " + count);
    }
  } else if (c.verb == "start") {
    // Only reached when a script has it twice, which parse() refuses.
  } else if (c.verb == "quit") {
    return false;
  }
  return true;
}

}  // namespace bw::automation
