/*
 * Builds trees of display nodes from the JSON files under layouts/ and clips/. buildResource finds
 * which folder holds a name; a Builder then makes a node by its kind, sets its properties through
 * one table and adds its children, calling itself for nested entries and the file functions for
 * named clips and layouts. Parsed files and clip data are kept in one cache tied to the asset
 * root. Faulty values are logged with their file and path, then skipped, bounded or replaced by a
 * plain default, so the rest of a layout still appears.
 */
#include "host/layout_loader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "core/console.h"
#include "core/value.h"
#include "host/animation.h"
#include "host/assets.h"
#include "host/button.h"
#include "host/clipping_node.h"
#include "host/color_layer.h"
#include "host/label.h"
#include "host/scroll_view.h"
#include "host/sprite.h"
#include "host/sprite_object.h"

namespace bw::display {
namespace {

using json = nlohmann::json;

constexpr int kMaxDepth = 32;  // layouts that include each other in a circle stop here

// What has been read under `root`: whole documents by file name and finished clip data by clip
// name. std::less<> lets a string_view be looked up without making a string first.
struct Cache {
  std::filesystem::path root;
  std::map<std::string, std::shared_ptr<const json>, std::less<>> files;
  std::map<std::string, std::shared_ptr<const ClipData>, std::less<>> clips;
};

Cache& cache() {
  static Cache c;
  // The same names mean other files under another asset root, so a change of root empties both
  // maps before anyone reads them.
  if (c.root != assets::root()) {
    c.files.clear();
    c.clips.clear();
    c.root = assets::root();
  }
  return c;
}

std::string fileOf(std::string_view folder, std::string_view name) {
  return std::string(folder) + "/" + std::string(name) + ".json";
}

bool exists(std::string_view folder, std::string_view name) {
  // Without this test an empty name would look for a file called just ".json" in the folder.
  if (name.empty()) return false;
  return assets::find(fileOf(folder, name)).has_value();
}

// The parsed file, or null when it is missing; a file that is not valid JSON is reported
// once and then treated as an empty layout.
std::shared_ptr<const json> parsed(std::string_view folder, std::string_view name) {
  std::string file = fileOf(folder, name);
  Cache& c = cache();
  if (auto it = c.files.find(file); it != c.files.end()) return it->second;
  auto text = assets::readText(file);
  // A missing file is not remembered, so one that appears later is found on the next call.
  if (!text) return nullptr;
  // With these arguments a syntax error gives a discarded value instead of an exception, and the
  // next test catches it.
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
// These are the ends of a 32-bit int, so the cast to int in the "tag" handler cannot go out of
// range.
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

// The texts complete the sentence "... should be" in the message that read() logs.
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
  // read() fills the member that belongs to the property's type and leaves the others as they
  // were.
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
// Ten bits, 0 to 9, one for each kind above. A new kind needs the next bit and a larger shift
// here, or the common properties would be refused for it.
constexpr unsigned kEveryKind = (1u << 10) - 1;
constexpr unsigned kLabels = kLabel | kBitmapLabel;

// An unknown kind counts as a plain node, matching the empty node that build() makes for it, so
// its common properties still apply.
unsigned kindBit(std::string_view kind) {
  static const std::map<std::string_view, unsigned, std::less<>> bits = {
      {"node", kNode},     {"sprite", kSprite},         {"layer", kLayer},           {"label", kLabel},
      {"bitmaplabel", kBitmapLabel}, {"button", kButton}, {"clipping", kClipping}, {"scrollview", kScrollView},
      {"clip", kClip},     {"layout", kLayout}};
  auto it = bits.find(kind);
  return it == bits.end() ? kNode : it->second;
}

class Builder;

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

// Null when the node is not a T. Several handlers use the result without a test: they rely on the
// `kinds` of their table row matching the type that build() creates for that kind, so widening a
// row's kinds means looking at its handler too.
template <class T>
T* as(Node& n) {
  return dynamic_cast<T*>(&n);
}

// Goes by the node's real type and not by the entry's kind, because a "layout" entry may have a
// label or a scroll view as its root. A scroll view takes this as its visible window; what scrolls
// inside has its own "contentSize".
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
  // Rows apply from top to bottom whatever the order of the keys in the file, so a later row wins:
  // "scaleX": -1 with "scale": 2 gives -1 across and 2 down, as "scale" stands higher. A row with
  // a null handler still makes its key known and gives field() the type and range to check.
  // "image" has two rows, since a sprite sets it through a handler and a button does not.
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

// The kind is part of the search because a key may have more than one row, as "image" does. Null
// means that the kind does not take the key.
const Property* findProperty(std::string_view key, unsigned kind) {
  for (const auto& p : properties()) {
    if (p.key == key && (p.kinds & kind) != 0) return &p;
  }
  return nullptr;
}

// Reads the entries of one file and holds nothing but that file's name for its messages. A named
// clip or layout gets a Builder of its own, so a message names the file the bad value stands in,
// while the path runs on from the including entry.
class Builder {
 public:
  explicit Builder(std::string file) : file_(std::move(file)) {}

  // A node for a layout entry; `path` names it in messages ("IntroClip/gameStartBtn").
  NodePtr build(const json& entry, const std::string& path, int depth);
  std::shared_ptr<ClipData> clipData(const json& entry, const std::string& path, const std::string& clipName);
  // Sets every property the entry gives for its kind, through the table; reports each key
  // the kind does not take and each value of the wrong type, in one line each.
  void applyProperties(Node& node, const json& entry, unsigned kind, const std::string& path);
  void addChildren(Node& into, const json& entry, const std::string& path, int depth);
  std::shared_ptr<const AnimationSet> animations(const json& entry, const std::string& path);

 private:
  void warn(const std::string& path, const std::string& what) {
    console::log("display: " + file_ + ": " + path + ": " + what);
  }
  // A number brought into its range; a NaN or an infinity takes the nearer end.
  double bounded(double v, Range r, std::string_view key, const std::string& path) {
    // A NaN fails both comparisons and reaches the next line, where it is tested apart because
    // std::clamp cannot order it.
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
    // An absent key gives nullopt silently, a value of the wrong type gives it with a message. A
    // caller's value_or therefore covers both cases. The three readers below work the same way.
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
  // With `single`, one number stands for both halves: a scale of 2 reads as (2, 2).
  std::optional<Point> pair(const json& e, std::string_view key, Range range, const std::string& path,
                            bool single = false) {
    Arg a;
    auto it = e.find(key);
    if (it == e.end() || !read(*it, single ? Type::NumberOrPair : Type::Pair, range, key, path, a)) return std::nullopt;
    return a.pair;
  }
  // A property of the table read by the builder itself, checked against the table's type
  // and range; false when the entry lacks it or its value is wrong (reported).
  bool field(const json& e, std::string_view key, unsigned kind, const std::string& path, Arg& out);
  // Reports the keys of an object that are not among the known ones.
  void onlyKeys(const json& e, std::initializer_list<std::string_view> known, const std::string& path) {
    for (const auto& [key, value] : e.items()) {
      if (std::find(known.begin(), known.end(), key) == known.end()) warn(path, "unknown property \"" + key + "\"");
    }
  }
  // Turns one end of a sequence into a frame index that lies within the clip. With five frames,
  // 2.6 gives 2, 7 gives 4 and -1 gives 0, the last two with a message. A label gives the first
  // frame that carries it. In a clip without frames the result is 0, so that index need not name
  // an existing frame.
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
  // Keys the state does not give stay empty, which keeps "not mentioned" apart from 0 or false.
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
    // "scale" is read before the single axes so that they can override it: "scale": 2 with
    // "scaleX": -2 ends as -2 and 2.
    if (auto sc = pair(s, "scale", kScale, path, true)) {
      state.scaleX = sc->x;
      state.scaleY = sc->y;
    }
    if (auto v = number(s, "scaleX", kScale, path)) state.scaleX = v;
    if (auto v = number(s, "scaleY", kScale, path)) state.scaleY = v;
    state.visible = flag(s, "visible", path);
    return state;
  }

  std::string file_;
};

// Tests the JSON type before it converts, because get<T>() throws on a value of another type. A
// wrong type gives false and one message; a number merely out of range is brought inside by
// bounded() and still counts as read.
bool Builder::read(const json& v, Type type, Range range, std::string_view key, const std::string& path, Arg& out) {
  // The list must have exactly n entries, and one that is not a number refuses the whole list.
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
      // A value that is not a single number must then be a pair, so the pair's test decides.
      [[fallthrough]];
    case Type::Pair:
      ok = numbers(2);
      if (ok) out.pair = {at(0), at(1)};
      break;
    case Type::Color:
      ok = numbers(3);
      if (ok) {
        // at() has already brought the channel into 0..255, so the cast cannot wrap: 300 becomes
        // 255, not 44. Fractions are rounded, 127.6 to 128.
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

// Walks the table first and the entry's own keys second. The first pass fixes the order in which
// values are set; the second finds keys that match no row for this kind, which the first would
// pass over in silence.
void Builder::applyProperties(Node& node, const json& e, unsigned kind, const std::string& path) {
  node.setOrigin(path);
  for (const Property& p : properties()) {
    if ((p.kinds & kind) == 0 || !p.apply) continue;
    auto it = e.find(p.key);
    // A new Arg for each row, so neither a value nor a refusal carries over to the next property.
    Arg value;
    if (it == e.end() || !read(*it, p.type, p.range, p.key, path, value)) continue;
    p.apply(node, value);
    if (value.refused) warn(path, "\"" + std::string(p.key) + "\" should be " + value.refused);
  }
  // The properties without a handler are read, and their values checked, by the builder.
  for (const auto& [key, value] : e.items()) {
    if (!findProperty(key, kind)) warn(path, "unknown property \"" + key + "\"");
  }
  // An entry without animations leaves the node's set alone. That matters for a named clip or
  // layout, which may have received one from its own file.
  if (auto anims = animations(e, path)) node.setAnimations(anims);
}

// Looks the type and range up in the table, so keys read by the builder obey the same rules as
// those with a handler. An absent key is no error and is not reported here.
bool Builder::field(const json& e, std::string_view key, unsigned kind, const std::string& path, Arg& out) {
  auto it = e.find(key);
  const Property* p = findProperty(key, kind);
  return it != e.end() && p && read(*it, p->type, p->range, key, path, out);
}

// Frames are read before sequences, because frameRef resolves numbers and labels against the
// frames collected so far. A clip file and a clip written in place both come through here.
std::shared_ptr<ClipData> Builder::clipData(const json& entry, const std::string& path, const std::string& clipName) {
  auto data = std::make_shared<ClipData>();
  data->name = clipName;
  Arg a;
  if (field(entry, "fps", kClip, path, a)) data->fps = a.number;
  if (field(entry, "frames", kClip, path, a)) {
    bool full = false;
    // Indexing a const json with a key it lacks is not allowed; field() has just shown that the
    // key is there.
    for (const auto& f : entry["frames"]) {
      if (!f.is_object()) {
        warn(path, "a frame should be an object");
        continue;
      }
      // The number in the path counts the frames kept so far, repeats included, so it is the
      // frame's index in the finished clip rather than its place in the list.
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
      // At least 1 by kRepeat, so `times - 1` below cannot wrap. A frame labelled "a" with
      // "repeat": 3 becomes three frames, of which the first has the label, and a sequence naming
      // "a" starts there.
      const auto times = static_cast<std::size_t>(number(f, "repeat", kRepeat, path).value_or(1));
      // A frame whose repeats do not all fit is dropped whole, and reading stops: with 9990 frames
      // kept, a repeat of 20 would make 10010, so the clip stays at 9990.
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
      // Two forms are taken, [from, to] and an object with both names. Each end may be a number or
      // a label.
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

// An animation is either a bare list of steps or an object that holds the list under "steps"
// beside "loop" and "times". One of the wrong shape is reported and left out, and the others are
// still read. Null means that the entry gives no usable "animations" at all.
std::shared_ptr<const AnimationSet> Builder::animations(const json& entry, const std::string& path) {
  Arg a;
  // kNode will do for an entry of another kind too, because the table opens "animations" to every
  // kind.
  if (!field(entry, "animations", kNode, path, a)) return nullptr;
  auto set = std::make_shared<AnimationSet>();
  for (const auto& [name, definition] : entry["animations"].items()) {
    const std::string where = path + " animation " + name;
    Animation anim;
    const json* steps = &definition;
    if (definition.is_object()) {
      onlyKeys(definition, {"loop", "times", "steps"}, where);
      if (flag(definition, "loop", where).value_or(false)) anim.times = 0;
      // Read after "loop", so a count given beside it wins: "loop": true with "times": 3 leaves 3.
      if (auto t = number(definition, "times", kTimes, where)) anim.times = static_cast<int>(*t);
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
      // A step with a delay is a pause and nothing else: it is stored with its seconds, and the
      // step's other keys are not read.
      if (auto d = number(s, "delay", kSeconds, where)) {
        step.seconds = *d;
        anim.steps.push_back(step);
        continue;
      }
      // A step without a time gets 0 seconds.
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
      // There is no joint scale among the targets, so it is split: "scale": 1.5 adds scaleX 1.5
      // and scaleY 1.5.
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

// Builds the entry's children in file order and attaches them to `into`. A child's path is its
// parent's path plus its name, or "?" when it has none, so messages can be traced to the entry.
void Builder::addChildren(Node& into, const json& e, const std::string& path, int depth) {
  Arg a;
  if (!field(e, "children", kNode, path, a)) return;
  Node* target = &into;
  // A scroll view's children go into its container instead of the view itself.
  if (auto* v = dynamic_cast<ScrollView*>(&into)) target = v->container().get();
  for (const auto& c : e["children"]) {
    if (!c.is_object()) {
      warn(path, "a child should be an object");
      continue;
    }
    std::string name = c.contains("name") && c["name"].is_string() ? c["name"].get<std::string>() : "?";
    // A child that build() refuses for its depth comes back null and is left out; its brothers and
    // sisters are still added.
    if (NodePtr child = build(c, path + "/" + name, depth + 1)) target->addChild(child);
  }
}

NodePtr Builder::build(const json& e, const std::string& path, int depth) {
  // The depth grows by one for a child, for a stencil and for a named clip or layout, so a layout
  // that contains itself, directly or through others, ends here instead of overflowing the stack.
  if (depth > kMaxDepth) {
    warn(path, "layouts nest too deep (does a layout include itself?)");
    return nullptr;
  }
  std::string kind = text(e, "kind", path).value_or("node");
  unsigned bit = kindBit(kind);
  Arg a;
  NodePtr node;
  if (kind == "node") {
    node = Node::create();
  } else if (kind == "sprite") {
    node = std::make_shared<Sprite>();
  } else if (kind == "layer") {
    node = std::make_shared<ColorLayer>();
  } else if (kind == "label") {
    node = std::make_shared<Label>();
  } else if (kind == "bitmaplabel") {
    node = std::make_shared<BitmapLabel>();
  } else if (kind == "button") {
    auto b = std::make_shared<Button>();
    b->setOrigin(path);
    std::string images[3];
    // The three images are gathered first because setImages takes them in one call, which is why
    // their rows in the table have no handler. One that is absent or of the wrong type stays an
    // empty string.
    for (int i = 0; i < 3; ++i) {
      if (field(e, i == 0 ? "image" : i == 1 ? "pressedImage" : "disabledImage", kButton, path, a)) images[i] = a.text;
    }
    b->setImages(images[0], images[1], images[2]);
    node = b;
  } else if (kind == "clipping") {
    auto c = std::make_shared<ClippingNode>();
    // The stencil is an entry like others, with its own kind, properties and children, but it is
    // handed to the clipping node and not added as a child.
    if (field(e, "stencil", kClipping, path, a)) c->setStencil(build(e["stencil"], path + "/stencil", depth + 1));
    node = c;
  } else if (kind == "scrollview") {
    node = std::make_shared<ScrollView>();
  } else if (kind == "clip") {
    if (field(e, "clip", kClip, path, a)) {
      // The clip arrives complete from its own file, with that file's slots and properties. The
      // code after the branches then lays this entry's properties and children over it.
      node = buildClipNamed(a.text, path, depth + 1);
      if (!node) {
        warn(path, "no clip named \"" + a.text + "\"");
        console::traceback();
        node = std::make_shared<SpriteObject>();
      }
    } else {
      // A clip written out in place: its slots first, then its frames, which show on them.
      auto clip = std::make_shared<SpriteObject>();
      clip->setOrigin(path);
      addChildren(*clip, e, path, depth);
      // A clip written in place has no file name, so its path serves as the name of its data.
      clip->setClipData(clipData(e, path, path));
      applyProperties(*clip, e, bit, path);
      // Returns here because properties and children are already done; going on to the common end
      // would add the children a second time.
      return clip;
    }
  } else if (kind == "layout") {
    if (field(e, "layout", kLayout, path, a)) {
      node = buildLayoutNamed(a.text, path, depth + 1);
      if (!node) {
        warn(path, "no layout named \"" + a.text + "\"");
        console::traceback();
        node = Node::create();
      }
    } else {
      warn(path, "a \"layout\" entry needs the layout's name");
      node = Node::create();
    }
  } else {
    warn(path, "unknown kind \"" + kind + "\" (an empty node is used)");
    node = Node::create();
  }
  // For a named clip or layout this runs after the file's own properties, so the entry wins: an
  // "x" given here replaces the one in the included file. The kind's bit admits its own keys and
  // the common ones, so the text of an included label cannot be set from here.
  applyProperties(*node, e, bit, path);
  addChildren(*node, e, path, depth);
  return node;
}

// Clip data is built once and then shared as const by the sprites that show the clip, so it must
// not be altered for one of them. Messages about its frames therefore appear on the first build
// and not again until the cache is emptied.
std::shared_ptr<const ClipData> clipFromFile(std::string_view name) {
  Cache& c = cache();
  if (auto it = c.clips.find(name); it != c.clips.end()) return it->second;
  auto doc = parsed("clips", name);
  if (!doc) return nullptr;
  Builder b(fileOf("clips", name));
  std::shared_ptr<const ClipData> data = b.clipData(*doc, std::string(name), std::string(name));
  c.clips.emplace(std::string(name), data);
  return data;
}

// Follows the same order as a clip written in place: the slots, then the frames that show on them,
// then the properties. The file's top object is the clip itself, so its "children" are the slots.
NodePtr buildClipNamed(std::string_view name, const std::string& path, int depth) {
  auto doc = parsed("clips", name);
  if (!doc) return nullptr;
  Builder b(fileOf("clips", name));
  auto clip = std::make_shared<SpriteObject>();
  clip->setName(std::string(name));
  clip->setOrigin(path);
  b.addChildren(*clip, *doc, path, depth);
  clip->setClipData(clipFromFile(name));
  b.applyProperties(*clip, *doc, kClip, path);
  // A "name" in the file has been applied by now and is kept; without one the clip goes by its
  // file's name.
  if (!doc->contains("name")) clip->setName(std::string(name));
  return clip;
}

// A layout file is a single entry, so its root may be of whatever kind build() knows. The path is
// that of the including entry, which puts the place of use into the messages about this file.
NodePtr buildLayoutNamed(std::string_view name, const std::string& path, int depth) {
  auto doc = parsed("layouts", name);
  if (!doc) return nullptr;
  Builder b(fileOf("layouts", name));
  NodePtr root = b.build(*doc, path, depth);
  // The file's name is the default. An entry that includes this layout sets its own "name" later
  // and so overrides it.
  if (root && !doc->contains("name")) root->setName(std::string(name));
  return root;
}

}  // namespace

// Layouts are looked for first, so a layout hides a clip of the same name.
ResourceKind resourceKind(std::string_view name) {
  if (exists("layouts", name)) return ResourceKind::Layout;
  if (exists("clips", name)) return ResourceKind::Clip;
  return ResourceKind::None;
}

// The starting point from outside: the resource's name becomes the first part of the paths in
// messages, and the nesting is counted from 0. A name found in neither folder gives null.
NodePtr buildResource(std::string_view name) {
  switch (resourceKind(name)) {
    case ResourceKind::Layout: return buildLayoutNamed(name, std::string(name), 0);
    case ResourceKind::Clip: return buildClipNamed(name, std::string(name), 0);
    case ResourceKind::None: break;
  }
  return nullptr;
}

// Makes the next build read the files again. A document or clip still held through a shared_ptr
// lives on until its last holder lets go.
void forgetLayouts() {
  cache().files.clear();
  cache().clips.clear();
}

}  // namespace bw::display
