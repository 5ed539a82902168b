/*
 * Turns a parsed layout or clip file into a tree of Entry objects that can be built many times
 * without reading the JSON again. compiled() takes the entry from the cache, or parses the file
 * and hands it to entry() or clipRoot(), which reach nested entries through addChildren(). One
 * static table says which keys a kind takes, how read() checks a value and which handler later
 * sets it on a node. Values and reports alike are pushed through out_ as steps, so the order of
 * calls here is the order of steps in a build. A function that redirects out_ must put the old
 * target back before it returns.
 */
#include "display/layout_compiler.h"

#include <map>

#include "display/button.h"
#include "display/clipping_node.h"
#include "display/color_layer.h"
#include "display/label.h"
#include "display/layout_cache.h"
#include "display/scroll_view.h"
#include "display/sprite.h"

namespace bw::display::layout {
namespace {

// The wording completes the report in read(), as in "x" should be a number, so a new Type needs a
// phrase that fits after "should be".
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
// Ten kinds use bits 0 to 9, so the mask is 1024 - 1 = 1023. An eleventh kind needs the shift
// raised too, or the shared properties would be unknown to it.
constexpr unsigned kEveryKind = (1u << 10) - 1;
constexpr unsigned kLabels = kLabel | kBitmapLabel;

// Gives the mask used to look up an entry's properties. A new kind has to be added here and to the
// chain in entry(), which picks what to make and reports unknown names.
unsigned kindBit(std::string_view kind) {
  static const std::map<std::string_view, unsigned, std::less<>> bits = {
      {"node", kNode},     {"sprite", kSprite},         {"layer", kLayer},           {"label", kLabel},
      {"bitmaplabel", kBitmapLabel}, {"button", kButton}, {"clipping", kClipping}, {"scrollview", kScrollView},
      {"clip", kClip},     {"layout", kLayout}};
  auto it = bits.find(kind);
  // An unknown kind counts as a plain node, so only the properties common to every kind are taken
  // and its other keys are reported.
  return it == bits.end() ? kNode : it->second;
}


template <class T>
T* as(Node& n) {
  return dynamic_cast<T*>(&n);
}

// One key, "size", means a different thing per node: the text box of a label, the visible window
// of a scroll view (its content has "contentSize"), or the plain content size.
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

// The compiler only checks that the value is a text; a wrong word such as "centre" is found here,
// when the step is applied, and refused through the Arg. The cast is used without a null check
// because the table gives this handler to label kinds only.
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

// The comparison is exact, so "Horizontal" is refused and the view keeps the direction it had.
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
  // Built once and never changed afterwards, which matters because compiled steps keep pointers
  // into it. A null handler marks a key that is known, and so not reported, but is read elsewhere
  // in the compiler.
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

}  // namespace

// A key can stand in the table more than once with different kinds: "image" has a handler for a
// sprite and none for a button. The key alone therefore does not identify a property, and the
// kind's bit must match as well.
const Property* findProperty(std::string_view key, unsigned kind) {
  for (const auto& p : properties()) {
    if (p.key == key && (p.kinds & kind) != 0) return &p;
  }
  return nullptr;
}

// Writes only the member of out that belongs to the type. A number outside its range is not a
// failure: it is clamped, reported and accepted, so false means the wrong type or the wrong number
// of elements.
bool Compiler::read(const json& v, Type type, Range range, std::string_view key, const std::string& path, Arg& out) {
  const auto numbers = [&](std::size_t n) {
    return v.is_array() && v.size() == n && std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); });
  };
  // Each element is clamped and reported by itself, so [2e6, 5] with kCoordinate gives 1e6 and 5
  // and one report.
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
      // The number is written back as JSON text, so 42 becomes "42" and 1.50 becomes "1.5".
      if (v.is_number()) out.text = v.dump();  // a label text given as a number
      break;
    case Type::Flag:
      ok = v.is_boolean();
      if (ok) out.flag = v.get<bool>();
      break;
    case Type::NumberOrPair:
      if (v.is_number()) {
        // A single number fills both halves, so "scale": 2 acts as [2, 2].
        out.pair.x = out.pair.y = bounded(v.get<double>(), range, key, path);
        break;
      }
      // Anything but a number must now be a pair, and a failure is still reported with the
      // NumberOrPair wording because type is unchanged.
      [[fallthrough]];
    case Type::Pair:
      ok = numbers(2);
      if (ok) out.pair = {at(0), at(1)};
      break;
    case Type::Color:
      ok = numbers(3);
      if (ok) {
        // The clamp to 0..255 comes before the rounding, so the result fits a byte: 127.5 becomes
        // 128, and 300 becomes 255 with a report.
        const auto ch = [&](std::size_t i) { return static_cast<std::uint8_t>(std::lround(at(i))); };
        out.color = {ch(0), ch(1), ch(2)};
      }
      break;
    case Type::Box:
      ok = numbers(4);
      if (ok) out.box = {at(0), at(1), at(2), at(3)};
      break;
    // For a list or an object only the shape is checked and out stays as it was; the caller goes
    // back to the JSON for the contents.
    case Type::List: ok = v.is_array(); break;
    case Type::Object: ok = v.is_object(); break;
  }
  if (!ok) warn(path, "\"" + std::string(key) + "\" should be " + expected(type));
  return ok;
}

// Adds the origin step, then the properties in table order whatever their order in the file, then
// the reports of unknown keys, and last the animations.
void Compiler::applyProperties(const json& e, unsigned kind, const std::string& path) {
  emit(Op::of(Op::Kind::Origin));
  for (const Property& p : properties()) {
    if ((p.kinds & kind) == 0 || !p.apply) continue;
    auto it = e.find(p.key);
    Arg value;
    // The value is fresh for each property, so nothing carries over from the one before. A value
    // of the wrong type leaves its report behind but no Apply step, and the node keeps its
    // default.
    if (it == e.end() || !read(*it, p.type, p.range, p.key, path, value)) continue;
    Op apply = Op::of(Op::Kind::Apply);
    // The loop variable is a reference to the table's own element; a copy here would leave the
    // cached step with a dangling pointer.
    apply.property = &p;
    apply.value = std::move(value);
    emit(std::move(apply));
  }
  // The properties without a handler are read, and their values checked, by the compiler.
  for (const auto& [key, value] : e.items()) {
    if (!findProperty(key, kind)) warn(path, "unknown property \"" + key + "\"");
  }
  // Null means the entry gives no usable "animations" object, and then no step is added.
  if (auto anims = animations(e, path)) {
    Op set = Op::of(Op::Kind::Animations);
    set.animations = std::move(anims);
    emit(std::move(set));
  }
}

// Once this returns true the key is known to exist, which callers rely on when they index the
// const JSON with [], since that requires the key to be present.
bool Compiler::field(const json& e, std::string_view key, unsigned kind, const std::string& path, Arg& out) {
  auto it = e.find(key);
  const Property* p = findProperty(key, kind);
  return it != e.end() && p && read(*it, p->type, p->range, key, path, out);
}

// Frames are read before sequences, because a sequence's ends are looked up among the finished
// frames by index or label. Bad parts are reported and skipped or replaced, so the result is never
// null.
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
      // The place named is the index the frame will have with repeats counted: after a first frame
      // repeated 3 times, the next one is reported as " frame 3".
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
      // kRepeat keeps this at 1 or more, so times - 1 below cannot wrap around. A fraction is cut
      // off: 2.7 gives 2.
      const auto times = static_cast<std::size_t>(number(f, "repeat", kRepeat, path).value_or(1));
      // A repeated frame goes in whole or not at all. With 9990 frames kept and a repeat of 20,
      // reading stops at 9990, and the frames after it are dropped too.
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
        // A reference that cannot be resolved is reported and replaced by a frame index, so the
        // sequence is still stored.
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

// Each animation is either a bare list of steps or an object holding "steps" beside its settings.
// A malformed one is reported and left out; the others are kept, so the set may come back empty
// but not null.
std::shared_ptr<const AnimationSet> Compiler::animations(const json& entry, const std::string& path) {
  Arg a;
  // The node's bit is enough for any kind of entry here, since the table gives "animations" to all
  // of them.
  if (!field(entry, "animations", kNode, path, a)) return nullptr;
  auto set = std::make_shared<AnimationSet>();
  for (const auto& [name, definition] : entry["animations"].items()) {
    const std::string where = path + " animation " + name;
    Animation anim;
    const json* steps = &definition;
    if (definition.is_object()) {
      onlyKeys(definition, {"loop", "times", "fps", "steps"}, where);
      if (flag(definition, "loop", where).value_or(false)) anim.times = 0;
      // Read after "loop", so a valid "times" wins when both are given: loop true with times 3
      // leaves 3.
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
      // A step with a valid "delay" is a pause only. Its other known keys are ignored without a
      // report, and an unusable delay falls through to be read as an ordinary step.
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
      // Targets are stored in this fixed order, not in the order of the file, and only for the
      // keys that are present and numeric.
      for (auto [key, range] : {std::pair{"x", kCoordinate}, {"y", kCoordinate}, {"alpha", kUnit},
                                {"scaleX", kScale}, {"scaleY", kScale}, {"frame", kFrame}}) {
        if (auto v = number(s, key, range, where)) step.to.emplace_back(key, *v);
      }
      // There is no "scale" target as such: "scale": 2 becomes scaleX 2 and scaleY 2.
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

// The children become steps of whichever list out_ points to, so the caller decides by its order
// of calls whether they come before or after its properties.
void Compiler::addChildren(const json& e, const std::string& path, int depth) {
  Arg a;
  if (!field(e, "children", kNode, path, a)) return;
  for (const auto& c : e["children"]) {
    if (!c.is_object()) {
      warn(path, "a child should be an object");
      continue;
    }
    Op child = Op::of(Op::Kind::Child);
    // The child collects its reports in its own lists and restores out_, so the step emitted next
    // lands in the parent's list again.
    child.child = entry(c, depth + 1);
    emit(std::move(child));
  }
}

// Works in two phases: choosing what to make, with reports going to before, and dressing it, with
// steps going to ops. An included clip or layout is only recorded by name, so a file that includes
// itself does not recurse here.
EntryPtr Compiler::entry(const json& e, int depth) {
  auto made = std::make_shared<Entry>();
  if (auto n = e.find("name"); n != e.end() && n->is_string()) made->name = n->get<std::string>();
  made->hasName = e.contains("name");
  // Deeper than any build goes (the build stops at kMaxDepth with a report): left empty.
  if (depth > kMaxDepth) return made;
  // Entries nest, so the parent's target is remembered here and put back on both ways out below.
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
      // An image that is missing or of the wrong type leaves its string empty. The button's bit is
      // needed because "image" is also a sprite's property.
      if (field(e, i == 0 ? "image" : i == 1 ? "pressedImage" : "disabledImage", kButton, here, a)) {
        made->images[i] = a.text;
      }
    }
  } else if (kind == "clipping") {
    made->make = Make::Clipping;
    // The stencil is a full entry of its own and counts as one level of nesting, like a child.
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
      // applyProperties() emits this step too, but it runs last for a clip, after the children and
      // frames that need to follow the origin.
      emit(Op::of(Op::Kind::Origin));
      addChildren(e, here, depth);
      Op frames = Op::of(Op::Kind::ClipData);
      // Path and clip name are both empty, as the entry is compiled relative to itself and does
      // not know where it will be built.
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
      // make keeps its default, so a plain node stands in for the layout.
      warn(here, "a \"layout\" entry needs the layout's name");
    }
  } else {
    warn(here, "unknown kind \"" + kind + "\" (an empty node is used)");
  }
  // The node exists from this point of a build on, so later reports are interleaved with the steps
  // that dress it.
  out_ = &made->ops;
  applyProperties(e, bit, here);
  addChildren(e, here, depth);
  out_ = outer;
  return made;
}

// Follows the order of a clip written in place, but adds only the clip's name as the frames step
// and does not read the frames here.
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

// The cache key is the file's path, so a clip and a layout of the same name stay apart. The result
// is shared and const: builds must not alter it, and a holder's copy outlives a clearing of the
// cache.
EntryPtr compiled(std::string_view folder, std::string_view name) {
  const std::string file = fileOf(folder, name);
  Cache& c = cache();
  if (auto it = c.entries.find(file); it != c.entries.end()) return it->second;
  auto doc = parsed(folder, name);
  // A missing file is not remembered, so the next call looks for it again.
  if (!doc) return nullptr;
  Compiler compiler;
  // The folder alone decides how the root is read: a clip file has its slots and frames placed
  // before its properties, any other file is an ordinary entry.
  EntryPtr entry = folder == "clips" ? compiler.clipRoot(*doc, name) : compiler.entry(*doc);
  c.entries.emplace(file, entry);
  return entry;
}
}  // namespace bw::display::layout
