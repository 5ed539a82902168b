#include "display/layout_loader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/value.h"
#include "display/animation.h"
#include "services/assets.h"
#include "display/button.h"
#include "display/clipping_node.h"
#include "display/color_layer.h"
#include "display/label.h"
#include "display/scroll_view.h"
#include "display/sprite.h"
#include "display/sprite_object.h"

namespace bw::display {
namespace {

using json = nlohmann::json;

constexpr int kMaxDepth = 32;  // entries nested deeper than this (through includes too) stop here

// One build of a resource with every layout and clip it includes. The files being built,
// one inside the other: including one of them again would never end, so it is refused.
// The nodes made so far: files that include others several times over multiply, so a
// few small files could otherwise ask for more nodes than any memory holds.
constexpr std::size_t kMaxNodes = 20000;
struct BuildContext {
  std::vector<std::string> open;  // "layouts/A.json", the outermost first
  std::size_t nodes = 0;
  bool full = false;  // the node limit was reached (and said)
};
BuildContext* building = nullptr;

// Makes `context` the one of the builds below it for its lifetime.
class BuildScope {
 public:
  explicit BuildScope(BuildContext& context) : previous_(building) { building = &context; }
  ~BuildScope() { building = previous_; }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;

 private:
  BuildContext* previous_;
};

// Marks a file as being built for the lifetime of the guard.
class OpenFile {
 public:
  explicit OpenFile(std::string file) {
    if (building) building->open.push_back(std::move(file));
  }
  ~OpenFile() {
    if (building) building->open.pop_back();
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
};

// "layouts/A.json > layouts/B.json" when the file is being built already, else "".
std::string openChain(const std::string& file) {
  if (!building || std::find(building->open.begin(), building->open.end(), file) == building->open.end()) return "";
  std::string chain;
  for (const auto& f : building->open) chain += f + " > ";
  return chain + file;
}

struct Entry;
using EntryPtr = std::shared_ptr<const Entry>;

// What is kept per asset root: each file as parsed and as compiled (Entry, below), the
// clips' frame data, and the names newSprite accepted. A build walks the compiled form, so
// a file's JSON is read and checked once however often it is built.
struct Cache {
  std::filesystem::path root;
  std::map<std::string, std::shared_ptr<const json>, std::less<>> files;
  std::map<std::string, EntryPtr, std::less<>> entries;
  std::map<std::string, std::shared_ptr<const ClipData>, std::less<>> clips;
  std::set<std::string, std::less<>> acceptedNames;

  void clear() {
    files.clear();
    entries.clear();
    clips.clear();
    acceptedNames.clear();
  }
};

Cache& cache() {
  static Cache c;
  // The root as text: comparing paths part by part is slow, and this runs for every node.
  if (c.root.native() != assets::root().native()) {
    c.clear();
    c.root = assets::root();
  }
  return c;
}

std::string fileOf(std::string_view folder, std::string_view name) {
  return std::string(folder) + "/" + std::string(name) + ".json";
}

bool exists(std::string_view folder, std::string_view name) {
  if (name.empty()) return false;
  const std::string file = fileOf(folder, name);
  // A file read once is kept for the run: no need to look for it on disk again.
  if (cache().files.contains(file)) return true;
  return assets::find(file).has_value();
}

// The parsed file, or null when it is missing; a file that is not valid JSON is reported
// once and then treated as an empty layout.
std::shared_ptr<const json> parsed(std::string_view folder, std::string_view name) {
  std::string file = fileOf(folder, name);
  Cache& c = cache();
  if (auto it = c.files.find(file); it != c.files.end()) return it->second;
  auto text = assets::readText(file);
  if (!text) return nullptr;
  auto doc = std::make_shared<json>(json::parse(*text, nullptr, false));
  if (doc->is_discarded() || !doc->is_object()) {
    console::log("display: " + file + " is not a valid layout (expected a JSON object)");
    *doc = json::object();
  }
  c.files.emplace(file, doc);
  return doc;
}

NodePtr buildClipNamed(std::string_view name, const std::string& path, int depth);
NodePtr buildLayoutNamed(std::string_view name, const std::string& path, int depth);

// The bounds of the numbers a file may give. Values outside are brought inside and
// reported: a z of 1e10 or a frame rate of 1e12 is a typo, and left as it stands it
// would overflow a conversion or keep a clip stepping for ever.
struct Range {
  double min, max;
};
constexpr Range kCoordinate{-1e6, 1e6};  // positions, sizes, moves: points
constexpr Range kExtent{0, 1e6};
constexpr Range kScale{-1000, 1000};
constexpr Range kAnchor{-100, 100};
constexpr Range kUnit{0, 1};
constexpr Range kOrder{-1e6, 1e6};  // z
constexpr Range kTag{-2147483648.0, 2147483647.0};
constexpr Range kByte{0, 255};  // colour channels, layer opacity
constexpr Range kFontSize{1, 1000};
constexpr Range kFps{1, 1000};
constexpr Range kRepeat{1, 10000};
constexpr Range kTimes{0, 1e6};
constexpr Range kSeconds{0, 3600};
constexpr Range kFrame{0, 1e6};
// A clip of more than this many frames (repeats counted) is a typo, not an animation.
constexpr std::size_t kMaxClipFrames = 10000;

// What a property's value must be.
enum class Type { Number, Text, Flag, Pair, NumberOrPair, Color, Box, List, Object };

const char* expected(Type t) {
  switch (t) {
    case Type::Number: return "a number";
    case Type::Text: return "a text";
    case Type::Flag: return "true or false";
    case Type::Pair: return "[number, number]";
    case Type::NumberOrPair: return "a number or [number, number]";
    case Type::Color: return "[red, green, blue] in 0..255";
    case Type::Box: return "[x, y, width, height]";
    case Type::List: return "a list";
    case Type::Object: return "an object";
  }
  return "";
}

// A property's value once it has the right type and lies in its range.
struct Arg {
  double number = 0;
  std::string text;
  bool flag = false;
  Point pair;
  Color3 color;
  Rect box;
  // What the value should have been, set by a handler that cannot use it.
  const char* refused = nullptr;
  void refuse(const char* should) { refused = should; }
};

// The kinds of entry a property belongs to.
enum KindBit : unsigned {
  kNode = 1u << 0,
  kSprite = 1u << 1,
  kLayer = 1u << 2,
  kLabel = 1u << 3,
  kBitmapLabel = 1u << 4,
  kButton = 1u << 5,
  kClipping = 1u << 6,
  kScrollView = 1u << 7,
  kClip = 1u << 8,
  kLayout = 1u << 9,
};
constexpr unsigned kEveryKind = (1u << 10) - 1;
constexpr unsigned kLabels = kLabel | kBitmapLabel;

unsigned kindBit(std::string_view kind) {
  static const std::map<std::string_view, unsigned, std::less<>> bits = {
      {"node", kNode},     {"sprite", kSprite},         {"layer", kLayer},           {"label", kLabel},
      {"bitmaplabel", kBitmapLabel}, {"button", kButton}, {"clipping", kClipping}, {"scrollview", kScrollView},
      {"clip", kClip},     {"layout", kLayout}};
  auto it = bits.find(kind);
  return it == bits.end() ? kNode : it->second;
}

// One property of a node entry: its key, the kinds that take it, what its value must be
// and the handler that sets it. A property without a handler is read by the builder
// itself (the children, a clip's frames, a layout's name).
struct Property {
  std::string_view key;
  unsigned kinds;
  Type type;
  Range range;
  // Sets the value; a value the node cannot take is refused through Arg::refuse.
  void (*apply)(Node& node, Arg& value);
};

template <class T>
T* as(Node& n) {
  return dynamic_cast<T*>(&n);
}

void setSize(Node& n, Arg& v) {
  if (auto* t = as<TextNode>(n)) {
    t->setDimensions(v.pair.x, v.pair.y);
  } else if (auto* s = as<ScrollView>(n)) {
    s->setViewSize({v.pair.x, v.pair.y});
  } else {
    n.setContentSize(v.pair.x, v.pair.y);
  }
}

void setFont(Node& n, Arg& v) {
  if (auto* l = as<Label>(n)) l->setFont(v.text);
  if (auto* b = as<BitmapLabel>(n)) b->setFont(v.text);
}

void setAlign(Node& n, Arg& v) {
  TextAlign a;
  if (parseTextAlign(v.text, a)) as<TextNode>(n)->setHorizontalAlignment(a);
  else v.refuse("left, center or right");
}

void setVerticalAlign(Node& n, Arg& v) {
  VerticalAlign a;
  if (parseVerticalAlign(v.text, a)) as<TextNode>(n)->setVerticalAlignment(a);
  else v.refuse("top, middle or bottom");
}

void setDirection(Node& n, Arg& v) {
  auto* view = as<ScrollView>(n);
  if (v.text == "horizontal") view->setDirection(ScrollDirection::Horizontal);
  else if (v.text == "vertical") view->setDirection(ScrollDirection::Vertical);
  else if (v.text == "both") view->setDirection(ScrollDirection::Both);
  else v.refuse("horizontal, vertical or both");
}

// The table is applied in its order: a kind's own properties first (an image sets the
// size, which "size" may then override), then the ones every kind takes.
const std::vector<Property>& properties() {
  static const std::vector<Property> table = {
      {"kind", kEveryKind, Type::Text, {}, nullptr},
      {"image", kSprite, Type::Text, {}, [](Node& n, Arg& v) { as<Sprite>(n)->setTexture(v.text); }},
      {"opacity", kLayer, Type::Number, kByte,
       [](Node& n, Arg& v) { as<ColorLayer>(n)->setOpacity(static_cast<int>(v.number)); }},
      {"swallow", kLayer, Type::Flag, {}, [](Node& n, Arg& v) { as<ColorLayer>(n)->setSwallowTouches(v.flag); }},
      {"font", kLabels, Type::Text, {}, setFont},
      {"fontSize", kLabels, Type::Number, kFontSize, [](Node& n, Arg& v) { as<TextNode>(n)->setFontSize(v.number); }},
      {"align", kLabels, Type::Text, {}, setAlign},
      {"valign", kLabels, Type::Text, {}, setVerticalAlign},
      {"fitWidth", kLabels, Type::Number, kExtent, [](Node& n, Arg& v) { as<TextNode>(n)->setFitWidth(v.number); }},
      {"text", kLabels, Type::Text, {}, [](Node& n, Arg& v) { as<TextNode>(n)->setString(v.text); }},
      // A key of the string table instead of a literal, so one layout serves every language.
      {"textKey", kLabels, Type::Text, {}, [](Node& n, Arg& v) { as<TextNode>(n)->setTextKey(v.text); }},
      {"image", kButton, Type::Text, {}, nullptr},
      {"pressedImage", kButton, Type::Text, {}, nullptr},
      {"disabledImage", kButton, Type::Text, {}, nullptr},
      {"enabled", kButton, Type::Flag, {}, [](Node& n, Arg& v) { as<Button>(n)->setEnabled(v.flag); }},
      {"stencil", kClipping, Type::Object, {}, nullptr},
      {"alphaThreshold", kClipping, Type::Number, kUnit,
       [](Node& n, Arg& v) { as<ClippingNode>(n)->setAlphaThreshold(v.number); }},
      {"inverted", kClipping, Type::Flag, {}, [](Node& n, Arg& v) { as<ClippingNode>(n)->setInverted(v.flag); }},
      {"contentSize", kScrollView, Type::Pair, kExtent,
       [](Node& n, Arg& v) { as<ScrollView>(n)->setScrollContentSize({v.pair.x, v.pair.y}); }},
      {"direction", kScrollView, Type::Text, {}, setDirection},
      {"bounce", kScrollView, Type::Flag, {}, [](Node& n, Arg& v) { as<ScrollView>(n)->setBounceable(v.flag); }},
      {"clip", kClip, Type::Text, {}, nullptr},
      {"fps", kClip, Type::Number, kFps, nullptr},
      {"frames", kClip, Type::List, {}, nullptr},
      {"sequences", kClip, Type::Object, {}, nullptr},
      {"layout", kLayout, Type::Text, {}, nullptr},
      // Every kind.
      {"name", kEveryKind, Type::Text, {}, [](Node& n, Arg& v) { n.setName(v.text); }},
      {"size", kEveryKind, Type::Pair, kExtent, setSize},
      {"anchor", kEveryKind, Type::Pair, kAnchor, [](Node& n, Arg& v) { n.setAnchor(v.pair.x, v.pair.y); }},
      {"x", kEveryKind, Type::Number, kCoordinate, [](Node& n, Arg& v) { n.setX(v.number); }},
      {"y", kEveryKind, Type::Number, kCoordinate, [](Node& n, Arg& v) { n.setY(v.number); }},
      {"scale", kEveryKind, Type::NumberOrPair, kScale, [](Node& n, Arg& v) { n.setScale(v.pair.x, v.pair.y); }},
      {"scaleX", kEveryKind, Type::Number, kScale, [](Node& n, Arg& v) { n.setScaleX(v.number); }},
      {"scaleY", kEveryKind, Type::Number, kScale, [](Node& n, Arg& v) { n.setScaleY(v.number); }},
      {"alpha", kEveryKind, Type::Number, kUnit, [](Node& n, Arg& v) { n.setAlpha(v.number); }},
      {"visible", kEveryKind, Type::Flag, {}, [](Node& n, Arg& v) { n.setVisible(v.flag); }},
      {"z", kEveryKind, Type::Number, kOrder, [](Node& n, Arg& v) { n.setZOrder(static_cast<int>(v.number)); }},
      {"tag", kEveryKind, Type::Number, kTag, [](Node& n, Arg& v) { n.setTag(static_cast<int>(v.number)); }},
      {"color", kEveryKind, Type::Color, kByte, [](Node& n, Arg& v) { n.setColor(v.color); }},
      {"cascadeColor", kEveryKind, Type::Flag, {}, [](Node& n, Arg& v) { n.setCascadeColorEnabled(v.flag); }},
      {"touchArea", kEveryKind, Type::Box, kCoordinate, [](Node& n, Arg& v) { n.setTouchArea(v.box); }},
      {"children", kEveryKind, Type::List, {}, nullptr},
      {"animations", kEveryKind, Type::Object, {}, nullptr},
  };
  return table;
}

const Property* findProperty(std::string_view key, unsigned kind) {
  for (const auto& p : properties()) {
    if (p.key == key && (p.kinds & kind) != 0) return &p;
  }
  return nullptr;
}

// A layout file compiled: each entry of the file becomes an Entry, what to make and the
// steps that dress it, with every value already read, checked and bounded. Reports are
// kept as steps too, naming the place below the node's path, so each build reports
// exactly what reading the file would, in the same order, under the path of that build.
struct Warning {
  std::string where;  // appended to the node's path ("", " frame 3", "/slot")
  std::string what;
};

struct Op {
  enum class Kind {
    Warn,        // a report
    Origin,      // the node remembers the path it was built at
    Apply,       // a property of the table, with its value
    Animations,  // the entry's named animations
    Child,       // a child entry, built and added
    ClipData,    // an in-place clip's frames, named after the clip's path
    ClipFile,    // a clip file's frames (kept per clip name)
  };
  Kind kind = Kind::Warn;
  Warning warning;
  const Property* property = nullptr;
  Arg value;  // Apply's value; ClipFile's clip name in value.text
  std::shared_ptr<const AnimationSet> animations;
  EntryPtr child;
  std::shared_ptr<const ClipData> clip;

  static Op of(Kind kind) {
    Op op;
    op.kind = kind;
    return op;
  }
};

enum class Make { Node, Sprite, Layer, Label, BitmapLabel, Button, Clipping, ScrollView, NamedClip, InlineClip, NamedLayout };

struct Entry {
  Make make = Make::Node;
  std::string name = "?";  // the entry's name as a step of its children's paths
  bool hasName = false;    // the entry gives "name" (a file's root is otherwise named after the file)
  std::string ref;         // NamedClip, NamedLayout: the clip's or layout's name
  std::string images[3];   // Button: normal, pressed, disabled
  EntryPtr stencil;        // Clipping
  std::vector<Op> before;  // reports made before the node is made
  std::vector<Op> ops;     // then, in order, on the node
};

// Reads a parsed file into Entries. Paths are relative to the entry being read, so the
// reports it records fit wherever the entry is built.
class Compiler {
 public:
  // An entry of a layout (the file's root or one of its children).
  EntryPtr entry(const json& e, int depth = 0);
  // The root of a clip file: its slots, then its frames, then its properties.
  EntryPtr clipRoot(const json& doc, std::string_view clipName);
  std::shared_ptr<ClipData> clipData(const json& entry, const std::string& path, const std::string& clipName);
  // Reports recorded outside any entry (the frames of a clip file), to be emitted at once.
  std::vector<Op> loose;

 private:
  void applyProperties(const json& entry, unsigned kind, const std::string& path);
  void addChildren(const json& entry, const std::string& path, int depth);
  std::shared_ptr<const AnimationSet> animations(const json& entry, const std::string& path);

  void emit(Op op) { out_->push_back(std::move(op)); }
  void warn(const std::string& path, const std::string& what) {
    Op op;
    op.warning = {path, what};
    emit(std::move(op));
  }
  // A number brought into its range; a NaN or an infinity takes the nearer end.
  double bounded(double v, Range r, std::string_view key, const std::string& path) {
    if (v >= r.min && v <= r.max) return v;
    const double used = std::isnan(v) ? r.min : std::clamp(v, r.min, r.max);
    warn(path, "\"" + std::string(key) + "\" is " + formatNumber(v) + ", outside " + formatNumber(r.min) + ".." +
                   formatNumber(r.max) + "; " + formatNumber(used) + " is used");
    return used;
  }
  // Checks a value against a type and a range; false (reported) when the type is wrong.
  bool read(const json& v, Type type, Range range, std::string_view key, const std::string& path, Arg& out);
  // Optional fields of the objects inside an entry (frames, slots, animation steps).
  std::optional<double> number(const json& e, std::string_view key, Range range, const std::string& path) {
    Arg a;
    auto it = e.find(key);
    if (it == e.end() || !read(*it, Type::Number, range, key, path, a)) return std::nullopt;
    return a.number;
  }
  std::optional<std::string> text(const json& e, std::string_view key, const std::string& path) {
    Arg a;
    auto it = e.find(key);
    if (it == e.end() || !read(*it, Type::Text, {}, key, path, a)) return std::nullopt;
    return a.text;
  }
  std::optional<bool> flag(const json& e, std::string_view key, const std::string& path) {
    Arg a;
    auto it = e.find(key);
    if (it == e.end() || !read(*it, Type::Flag, {}, key, path, a)) return std::nullopt;
    return a.flag;
  }
  std::optional<Point> pair(const json& e, std::string_view key, Range range, const std::string& path,
                            bool single = false) {
    Arg a;
    auto it = e.find(key);
    if (it == e.end() || !read(*it, single ? Type::NumberOrPair : Type::Pair, range, key, path, a)) return std::nullopt;
    return a.pair;
  }
  // A property of the table read by the compiler itself, checked against the table's type
  // and range; false when the entry lacks it or its value is wrong (reported).
  bool field(const json& e, std::string_view key, unsigned kind, const std::string& path, Arg& out);
  // Reports the keys of an object that are not among the known ones.
  void onlyKeys(const json& e, std::initializer_list<std::string_view> known, const std::string& path) {
    for (const auto& [key, value] : e.items()) {
      if (std::find(known.begin(), known.end(), key) == known.end()) warn(path, "unknown property \"" + key + "\"");
    }
  }
  int frameRef(const json& v, const ClipData& data, const std::string& path) {
    const int last = std::max(0, static_cast<int>(data.frames.size()) - 1);
    if (v.is_number()) {
      const double n = v.get<double>();
      if (n >= 0 && n <= last) return static_cast<int>(n);
      warn(path, "frame " + formatNumber(n) + " is outside the clip's frames 0.." + std::to_string(last));
      return std::isnan(n) || n < 0 ? 0 : last;
    }
    if (v.is_string()) {
      for (std::size_t i = 0; i < data.frames.size(); ++i) {
        if (data.frames[i].label == v.get<std::string>()) return static_cast<int>(i);
      }
      warn(path, "no frame labelled \"" + v.get<std::string>() + "\"");
      return 0;
    }
    warn(path, "a frame is a number or a label");
    return 0;
  }
  SlotState slotState(const json& s, const std::string& path) {
    SlotState state;
    if (!s.is_object()) {
      warn(path, "a slot's state should be an object");
      return state;
    }
    onlyKeys(s, {"image", "x", "y", "alpha", "scale", "scaleX", "scaleY", "visible"}, path);
    state.image = text(s, "image", path);
    state.x = number(s, "x", kCoordinate, path);
    state.y = number(s, "y", kCoordinate, path);
    state.alpha = number(s, "alpha", kUnit, path);
    if (auto sc = pair(s, "scale", kScale, path, true)) {
      state.scaleX = sc->x;
      state.scaleY = sc->y;
    }
    if (auto v = number(s, "scaleX", kScale, path)) state.scaleX = v;
    if (auto v = number(s, "scaleY", kScale, path)) state.scaleY = v;
    state.visible = flag(s, "visible", path);
    return state;
  }

  std::vector<Op>* out_ = &loose;
};

bool Compiler::read(const json& v, Type type, Range range, std::string_view key, const std::string& path, Arg& out) {
  const auto numbers = [&](std::size_t n) {
    return v.is_array() && v.size() == n && std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); });
  };
  const auto at = [&](std::size_t i) { return bounded(v[i].get<double>(), range, key, path); };
  bool ok = true;
  switch (type) {
    case Type::Number:
      ok = v.is_number();
      if (ok) out.number = bounded(v.get<double>(), range, key, path);
      break;
    case Type::Text:
      ok = v.is_string() || v.is_number();
      if (v.is_string()) out.text = v.get<std::string>();
      if (v.is_number()) out.text = v.dump();  // a label text given as a number
      break;
    case Type::Flag:
      ok = v.is_boolean();
      if (ok) out.flag = v.get<bool>();
      break;
    case Type::NumberOrPair:
      if (v.is_number()) {
        out.pair.x = out.pair.y = bounded(v.get<double>(), range, key, path);
        break;
      }
      [[fallthrough]];
    case Type::Pair:
      ok = numbers(2);
      if (ok) out.pair = {at(0), at(1)};
      break;
    case Type::Color:
      ok = numbers(3);
      if (ok) {
        const auto ch = [&](std::size_t i) { return static_cast<std::uint8_t>(std::lround(at(i))); };
        out.color = {ch(0), ch(1), ch(2)};
      }
      break;
    case Type::Box:
      ok = numbers(4);
      if (ok) out.box = {at(0), at(1), at(2), at(3)};
      break;
    case Type::List: ok = v.is_array(); break;
    case Type::Object: ok = v.is_object(); break;
  }
  if (!ok) warn(path, "\"" + std::string(key) + "\" should be " + expected(type));
  return ok;
}

void Compiler::applyProperties(const json& e, unsigned kind, const std::string& path) {
  emit(Op::of(Op::Kind::Origin));
  for (const Property& p : properties()) {
    if ((p.kinds & kind) == 0 || !p.apply) continue;
    auto it = e.find(p.key);
    Arg value;
    if (it == e.end() || !read(*it, p.type, p.range, p.key, path, value)) continue;
    Op apply = Op::of(Op::Kind::Apply);
    apply.property = &p;
    apply.value = std::move(value);
    emit(std::move(apply));
  }
  // The properties without a handler are read, and their values checked, by the compiler.
  for (const auto& [key, value] : e.items()) {
    if (!findProperty(key, kind)) warn(path, "unknown property \"" + key + "\"");
  }
  if (auto anims = animations(e, path)) {
    Op set = Op::of(Op::Kind::Animations);
    set.animations = std::move(anims);
    emit(std::move(set));
  }
}

bool Compiler::field(const json& e, std::string_view key, unsigned kind, const std::string& path, Arg& out) {
  auto it = e.find(key);
  const Property* p = findProperty(key, kind);
  return it != e.end() && p && read(*it, p->type, p->range, key, path, out);
}

std::shared_ptr<ClipData> Compiler::clipData(const json& entry, const std::string& path, const std::string& clipName) {
  auto data = std::make_shared<ClipData>();
  data->name = clipName;
  Arg a;
  if (field(entry, "fps", kClip, path, a)) data->fps = a.number;
  if (field(entry, "frames", kClip, path, a)) {
    bool full = false;
    for (const auto& f : entry["frames"]) {
      if (!f.is_object()) {
        warn(path, "a frame should be an object");
        continue;
      }
      onlyKeys(f, {"label", "image", "set", "repeat"}, path + " frame " + std::to_string(data->frames.size()));
      ClipFrame frame;
      frame.label = text(f, "label", path).value_or("");
      frame.image = text(f, "image", path);
      if (auto set = f.find("set"); set != f.end()) {
        if (!set->is_object()) {
          warn(path, "\"set\" should map slot names to their state");
        } else {
          for (const auto& [slot, state] : set->items()) frame.slots.emplace_back(slot, slotState(state, path + "/" + slot));
        }
      }
      const auto times = static_cast<std::size_t>(number(f, "repeat", kRepeat, path).value_or(1));
      if (data->frames.size() + times > kMaxClipFrames) {
        full = true;
        break;
      }
      data->frames.push_back(frame);
      frame.label.clear();  // the label marks the first of the repeated frames only
      data->frames.insert(data->frames.end(), times - 1, frame);
    }
    if (full) {
      warn(path, "the clip has more than " + std::to_string(kMaxClipFrames) + " frames (repeats counted); " +
                     std::to_string(data->frames.size()) + " are kept");
    }
  }
  if (field(entry, "sequences", kClip, path, a)) {
    for (const auto& [name, range] : entry["sequences"].items()) {
      ClipSequence s;
      const std::string where = path + " sequence " + name;
      if (range.is_array() && range.size() == 2) {
        s.from = frameRef(range[0], *data, where);
        s.to = frameRef(range[1], *data, where);
      } else if (range.is_object() && range.contains("from") && range.contains("to")) {
        s.from = frameRef(range["from"], *data, where);
        s.to = frameRef(range["to"], *data, where);
      } else {
        warn(path, "sequence \"" + name + "\" should be [from, to]");
        continue;
      }
      data->sequences[name] = s;
    }
  }
  return data;
}

std::shared_ptr<const AnimationSet> Compiler::animations(const json& entry, const std::string& path) {
  Arg a;
  if (!field(entry, "animations", kNode, path, a)) return nullptr;
  auto set = std::make_shared<AnimationSet>();
  for (const auto& [name, definition] : entry["animations"].items()) {
    const std::string where = path + " animation " + name;
    Animation anim;
    const json* steps = &definition;
    if (definition.is_object()) {
      onlyKeys(definition, {"loop", "times", "fps", "steps"}, where);
      if (flag(definition, "loop", where).value_or(false)) anim.times = 0;
      if (auto t = number(definition, "times", kTimes, where)) anim.times = static_cast<int>(*t);
      if (auto f = number(definition, "fps", kFps, where)) anim.fps = *f;
      auto s = definition.find("steps");
      if (s == definition.end()) {
        warn(path, "animation \"" + name + "\" has no \"steps\"");
        continue;
      }
      steps = &*s;
    }
    if (!steps->is_array()) {
      warn(path, "animation \"" + name + "\" should be a list of steps");
      continue;
    }
    for (const auto& s : *steps) {
      if (!s.is_object()) {
        warn(where, "a step should be an object");
        continue;
      }
      onlyKeys(s, {"delay", "time", "ease", "by", "x", "y", "alpha", "scale", "scaleX", "scaleY", "frame"}, where);
      AnimationStep step;
      if (auto d = number(s, "delay", kSeconds, where)) {
        step.seconds = *d;
        anim.steps.push_back(step);
        continue;
      }
      step.seconds = number(s, "time", kSeconds, where).value_or(0);
      if (auto e = text(s, "ease", where)) {
        if (!ease::byName(*e)) warn(where, "unknown ease \"" + *e + "\" (linear is used)");
        step.ease = *e;
      }
      if (auto by = pair(s, "by", kCoordinate, where)) step.by = by;
      for (auto [key, range] : {std::pair{"x", kCoordinate}, {"y", kCoordinate}, {"alpha", kUnit},
                                {"scaleX", kScale}, {"scaleY", kScale}, {"frame", kFrame}}) {
        if (auto v = number(s, key, range, where)) step.to.emplace_back(key, *v);
      }
      if (auto sc = pair(s, "scale", kScale, where, true)) {
        step.to.emplace_back("scaleX", sc->x);
        step.to.emplace_back("scaleY", sc->y);
      }
      anim.steps.push_back(step);
    }
    set->byName[name] = std::move(anim);
  }
  return set;
}

void Compiler::addChildren(const json& e, const std::string& path, int depth) {
  Arg a;
  if (!field(e, "children", kNode, path, a)) return;
  for (const auto& c : e["children"]) {
    if (!c.is_object()) {
      warn(path, "a child should be an object");
      continue;
    }
    Op child = Op::of(Op::Kind::Child);
    child.child = entry(c, depth + 1);
    emit(std::move(child));
  }
}

EntryPtr Compiler::entry(const json& e, int depth) {
  auto made = std::make_shared<Entry>();
  if (auto n = e.find("name"); n != e.end() && n->is_string()) made->name = n->get<std::string>();
  made->hasName = e.contains("name");
  // Deeper than any build goes (the build stops at kMaxDepth with a report): left empty.
  if (depth > kMaxDepth) return made;
  std::vector<Op>* const outer = out_;
  out_ = &made->before;
  const std::string here;  // reports name places relative to this entry
  std::string kind = text(e, "kind", here).value_or("node");
  const unsigned bit = kindBit(kind);
  Arg a;
  if (kind == "node") {
    made->make = Make::Node;
  } else if (kind == "sprite") {
    made->make = Make::Sprite;
  } else if (kind == "layer") {
    made->make = Make::Layer;
  } else if (kind == "label") {
    made->make = Make::Label;
  } else if (kind == "bitmaplabel") {
    made->make = Make::BitmapLabel;
  } else if (kind == "button") {
    made->make = Make::Button;
    for (int i = 0; i < 3; ++i) {
      if (field(e, i == 0 ? "image" : i == 1 ? "pressedImage" : "disabledImage", kButton, here, a)) {
        made->images[i] = a.text;
      }
    }
  } else if (kind == "clipping") {
    made->make = Make::Clipping;
    if (field(e, "stencil", kClipping, here, a)) made->stencil = entry(e["stencil"], depth + 1);
  } else if (kind == "scrollview") {
    made->make = Make::ScrollView;
  } else if (kind == "clip") {
    if (field(e, "clip", kClip, here, a)) {
      made->make = Make::NamedClip;
      made->ref = a.text;
    } else {
      // A clip written out in place: its slots first, then its frames, which show on them.
      made->make = Make::InlineClip;
      out_ = &made->ops;
      emit(Op::of(Op::Kind::Origin));
      addChildren(e, here, depth);
      Op frames = Op::of(Op::Kind::ClipData);
      frames.clip = clipData(e, here, here);
      emit(std::move(frames));
      applyProperties(e, bit, here);
      out_ = outer;
      return made;
    }
  } else if (kind == "layout") {
    if (field(e, "layout", kLayout, here, a)) {
      made->make = Make::NamedLayout;
      made->ref = a.text;
    } else {
      warn(here, "a \"layout\" entry needs the layout's name");
    }
  } else {
    warn(here, "unknown kind \"" + kind + "\" (an empty node is used)");
  }
  out_ = &made->ops;
  applyProperties(e, bit, here);
  addChildren(e, here, depth);
  out_ = outer;
  return made;
}

EntryPtr Compiler::clipRoot(const json& doc, std::string_view clipName) {
  auto made = std::make_shared<Entry>();
  made->hasName = doc.contains("name");
  std::vector<Op>* const outer = out_;
  out_ = &made->ops;
  const std::string here;
  addChildren(doc, here, 0);
  Op frames = Op::of(Op::Kind::ClipFile);
  frames.value.text = std::string(clipName);
  emit(std::move(frames));
  applyProperties(doc, kClip, here);
  out_ = outer;
  return made;
}

// Makes nodes from compiled entries; reports name the file and the path of this build.
class Builder {
 public:
  explicit Builder(std::string file) : file_(std::move(file)) {}

  // A node for an entry; `path` names it in messages ("IntroClip/gameStartBtn").
  NodePtr build(const Entry& entry, const std::string& path, int depth);
  // Runs an entry's steps on a node built at `path`.
  void run(const std::vector<Op>& ops, Node* node, const std::string& path, int depth);

 private:
  void warn(const std::string& path, const std::string& what) {
    console::log("display: " + file_ + ": " + path + ": " + what);
  }
  NodePtr make(const Entry& entry, const std::string& path, int depth);

  std::string file_;
};

NodePtr buildClipNamed(std::string_view name, const std::string& path, int depth);
NodePtr buildLayoutNamed(std::string_view name, const std::string& path, int depth);
std::shared_ptr<const ClipData> clipFromFile(std::string_view name);

void Builder::run(const std::vector<Op>& ops, Node* node, const std::string& path, int depth) {
  for (const Op& op : ops) {
    switch (op.kind) {
      case Op::Kind::Warn: warn(path + op.warning.where, op.warning.what); break;
      case Op::Kind::Origin: node->setOrigin(path); break;
      case Op::Kind::Apply: {
        Arg value = op.value;
        op.property->apply(*node, value);
        if (value.refused) warn(path, "\"" + std::string(op.property->key) + "\" should be " + value.refused);
        break;
      }
      case Op::Kind::Animations: node->setAnimations(op.animations); break;
      case Op::Kind::Child: {
        Node* target = node;
        if (auto* v = dynamic_cast<ScrollView*>(node)) target = v->container().get();
        if (NodePtr child = build(*op.child, path + "/" + op.child->name, depth + 1)) target->addChild(child);
        break;
      }
      case Op::Kind::ClipData: {
        auto named = std::make_shared<ClipData>(*op.clip);
        named->name = path;
        static_cast<SpriteObject*>(node)->setClipData(std::move(named));
        break;
      }
      case Op::Kind::ClipFile:
        static_cast<SpriteObject*>(node)->setClipData(clipFromFile(op.value.text));
        break;
    }
  }
}

NodePtr Builder::make(const Entry& e, const std::string& path, int depth) {
  switch (e.make) {
    case Make::Node: return Node::create();
    case Make::Sprite: return std::make_shared<Sprite>();
    case Make::Layer: return std::make_shared<ColorLayer>();
    case Make::Label: return std::make_shared<Label>();
    case Make::BitmapLabel: return std::make_shared<BitmapLabel>();
    case Make::ScrollView: return std::make_shared<ScrollView>();
    case Make::InlineClip: return std::make_shared<SpriteObject>();
    case Make::Button: {
      auto b = std::make_shared<Button>();
      b->setOrigin(path);
      b->setImages(e.images[0], e.images[1], e.images[2]);
      return b;
    }
    case Make::Clipping: {
      auto c = std::make_shared<ClippingNode>();
      if (e.stencil) c->setStencil(build(*e.stencil, path + "/stencil", depth + 1));
      return c;
    }
    case Make::NamedClip: {
      if (const std::string chain = openChain(fileOf("clips", e.ref)); !chain.empty()) {
        warn(path, "the clip \"" + e.ref + "\" includes itself (" + chain + "); an empty clip is used");
        return std::make_shared<SpriteObject>();
      }
      if (NodePtr clip = buildClipNamed(e.ref, path, depth + 1)) return clip;
      if (building && building->full) return nullptr;
      warn(path, "no clip named \"" + e.ref + "\"");
      console::traceback();
      return std::make_shared<SpriteObject>();
    }
    case Make::NamedLayout: {
      if (const std::string chain = openChain(fileOf("layouts", e.ref)); !chain.empty()) {
        warn(path, "the layout \"" + e.ref + "\" includes itself (" + chain + "); an empty node is used");
        return Node::create();
      }
      if (NodePtr layout = buildLayoutNamed(e.ref, path, depth + 1)) return layout;
      if (building && building->full) return nullptr;
      warn(path, "no layout named \"" + e.ref + "\"");
      console::traceback();
      return Node::create();
    }
  }
  return Node::create();
}

NodePtr Builder::build(const Entry& e, const std::string& path, int depth) {
  if (depth > kMaxDepth) {
    warn(path, "layouts nest too deep (more than " + std::to_string(kMaxDepth) + " levels)");
    return nullptr;
  }
  if (building && building->full) return nullptr;
  if (building && ++building->nodes > kMaxNodes) {
    building->full = true;
    warn(path, "more than " + std::to_string(kMaxNodes) +
                   " nodes with what it includes; the rest of the layout is left out");
    return nullptr;
  }
  run(e.before, nullptr, path, depth);
  NodePtr node = make(e, path, depth);
  if (!node) return nullptr;  // the build reached its node limit
  run(e.ops, node.get(), path, depth);
  return node;
}

// The compiled form of a file (a layout's root entry, or a clip file's root), or null
// when the file is missing.
EntryPtr compiled(std::string_view folder, std::string_view name) {
  const std::string file = fileOf(folder, name);
  Cache& c = cache();
  if (auto it = c.entries.find(file); it != c.entries.end()) return it->second;
  auto doc = parsed(folder, name);
  if (!doc) return nullptr;
  Compiler compiler;
  EntryPtr entry = folder == "clips" ? compiler.clipRoot(*doc, name) : compiler.entry(*doc);
  c.entries.emplace(file, entry);
  return entry;
}

std::shared_ptr<const ClipData> clipFromFile(std::string_view name) {
  Cache& c = cache();
  if (auto it = c.clips.find(name); it != c.clips.end()) return it->second;
  auto doc = parsed("clips", name);
  if (!doc) return nullptr;
  Compiler compiler;
  std::shared_ptr<const ClipData> data = compiler.clipData(*doc, std::string(name), std::string(name));
  Builder(fileOf("clips", name)).run(compiler.loose, nullptr, "", 0);  // its reports, once
  c.clips.emplace(std::string(name), data);
  return data;
}

NodePtr buildClipNamed(std::string_view name, const std::string& path, int depth) {
  EntryPtr entry = compiled("clips", name);
  if (!entry) return nullptr;
  OpenFile open(fileOf("clips", name));
  auto clip = std::make_shared<SpriteObject>();
  clip->setName(std::string(name));
  clip->setOrigin(path);
  Builder(fileOf("clips", name)).run(entry->ops, clip.get(), path, depth);
  if (!entry->hasName) clip->setName(std::string(name));
  return clip;
}

NodePtr buildLayoutNamed(std::string_view name, const std::string& path, int depth) {
  EntryPtr entry = compiled("layouts", name);
  if (!entry) return nullptr;
  OpenFile open(fileOf("layouts", name));
  NodePtr root = Builder(fileOf("layouts", name)).build(*entry, path, depth);
  if (root && !entry->hasName) root->setName(std::string(name));
  return root;
}

}  // namespace

ResourceKind resourceKind(std::string_view name) {
  if (exists("layouts", name)) return ResourceKind::Layout;
  if (exists("clips", name)) return ResourceKind::Clip;
  return ResourceKind::None;
}

NodePtr buildResource(std::string_view name) {
  BuildContext context;
  BuildScope scope(context);
  switch (resourceKind(name)) {
    case ResourceKind::Layout: return buildLayoutNamed(name, std::string(name), 0);
    case ResourceKind::Clip: return buildClipNamed(name, std::string(name), 0);
    case ResourceKind::None: break;
  }
  return nullptr;
}

bool nameAccepted(std::string_view name) { return cache().acceptedNames.contains(name); }

void acceptName(std::string_view name) { cache().acceptedNames.emplace(name); }

void forgetLayouts() { cache().clear(); }

}  // namespace bw::display
