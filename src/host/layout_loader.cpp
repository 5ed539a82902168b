#include "host/layout_loader.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "core/console.h"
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

struct Cache {
  std::filesystem::path root;
  std::map<std::string, std::shared_ptr<const json>, std::less<>> files;
  std::map<std::string, std::shared_ptr<const ClipData>, std::less<>> clips;
};

Cache& cache() {
  static Cache c;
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
  if (!text) return nullptr;
  auto doc = std::make_shared<json>(json::parse(*text, nullptr, false));
  if (doc->is_discarded() || !doc->is_object()) {
    console::log("display: " + file + " is not a valid layout (expected a JSON object)");
    *doc = json::object();
  }
  c.files.emplace(file, doc);
  return doc;
}

class Builder {
 public:
  explicit Builder(std::string file) : file_(std::move(file)) {}

  // A node for a layout entry; `path` names it in messages ("IntroClip/gameStartBtn").
  NodePtr build(const json& entry, const std::string& path, int depth);
  std::shared_ptr<ClipData> clipData(const json& entry, const std::string& path, const std::string& clipName);
  void applyCommon(Node& node, const json& entry, const std::string& path);
  void addChildren(Node& into, const json& entry, const std::string& path, int depth);
  std::shared_ptr<const AnimationSet> animations(const json& entry, const std::string& path);

 private:
  void warn(const std::string& path, const std::string& what) {
    console::log("display: " + file_ + ": " + path + ": " + what);
  }
  std::optional<double> number(const json& e, const char* key, const std::string& path) {
    auto it = e.find(key);
    if (it == e.end()) return std::nullopt;
    if (it->is_number()) return it->get<double>();
    warn(path, std::string("\"") + key + "\" should be a number");
    return std::nullopt;
  }
  std::optional<std::string> text(const json& e, const char* key, const std::string& path) {
    auto it = e.find(key);
    if (it == e.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();  // a label text given as a number
    warn(path, std::string("\"") + key + "\" should be a text");
    return std::nullopt;
  }
  std::optional<bool> flag(const json& e, const char* key, const std::string& path) {
    auto it = e.find(key);
    if (it == e.end()) return std::nullopt;
    if (it->is_boolean()) return it->get<bool>();
    warn(path, std::string("\"") + key + "\" should be true or false");
    return std::nullopt;
  }
  // [a, b] pairs (size, anchor, scale); a single number gives (n, n) where `single` allows it.
  std::optional<Point> pair(const json& e, const char* key, const std::string& path, bool single = false) {
    auto it = e.find(key);
    if (it == e.end()) return std::nullopt;
    if (single && it->is_number()) return Point{it->get<double>(), it->get<double>()};
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
      return Point{(*it)[0].get<double>(), (*it)[1].get<double>()};
    }
    warn(path, std::string("\"") + key + "\" should be [number, number]");
    return std::nullopt;
  }
  std::optional<Color3> color(const json& e, const char* key, const std::string& path) {
    auto it = e.find(key);
    if (it == e.end()) return std::nullopt;
    if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() && (*it)[2].is_number()) {
      auto ch = [](const json& v) { return static_cast<std::uint8_t>(std::clamp(v.get<int>(), 0, 255)); };
      return Color3{ch((*it)[0]), ch((*it)[1]), ch((*it)[2])};
    }
    warn(path, std::string("\"") + key + "\" should be [red, green, blue] in 0..255");
    return std::nullopt;
  }
  int frameRef(const json& v, const ClipData& data, const std::string& path) {
    if (v.is_number_integer()) return v.get<int>();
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
    state.image = text(s, "image", path);
    state.x = number(s, "x", path);
    state.y = number(s, "y", path);
    state.alpha = number(s, "alpha", path);
    if (auto sc = pair(s, "scale", path, true)) {
      state.scaleX = sc->x;
      state.scaleY = sc->y;
    }
    if (auto v = number(s, "scaleX", path)) state.scaleX = v;
    if (auto v = number(s, "scaleY", path)) state.scaleY = v;
    state.visible = flag(s, "visible", path);
    return state;
  }

  std::string file_;
};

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

NodePtr buildClipNamed(std::string_view name, const std::string& path, int depth);
NodePtr buildLayoutNamed(std::string_view name, const std::string& path, int depth);

std::shared_ptr<ClipData> Builder::clipData(const json& entry, const std::string& path, const std::string& clipName) {
  auto data = std::make_shared<ClipData>();
  data->name = clipName;
  if (auto fps = number(entry, "fps", path)) data->fps = *fps > 0 ? *fps : 30;
  if (auto frames = entry.find("frames"); frames != entry.end()) {
    if (!frames->is_array()) {
      warn(path, "\"frames\" should be a list");
    } else {
      for (const auto& f : *frames) {
        if (!f.is_object()) {
          warn(path, "a frame should be an object");
          continue;
        }
        ClipFrame frame;
        frame.label = text(f, "label", path).value_or("");
        frame.image = text(f, "image", path);
        if (auto set = f.find("set"); set != f.end() && set->is_object()) {
          for (const auto& [slot, state] : set->items()) frame.slots.emplace_back(slot, slotState(state, path + "/" + slot));
        }
        // A clip of more than ten thousand frames is a typo, not an animation.
        int times = static_cast<int>(std::clamp(number(f, "repeat", path).value_or(1), 1.0, 10000.0));
        data->frames.push_back(frame);
        frame.label.clear();  // the label marks the first of the repeated frames only
        for (int i = 1; i < times; ++i) data->frames.push_back(frame);
      }
    }
  }
  if (auto seqs = entry.find("sequences"); seqs != entry.end() && seqs->is_object()) {
    for (const auto& [name, range] : seqs->items()) {
      ClipSequence s;
      if (range.is_array() && range.size() == 2) {
        s.from = frameRef(range[0], *data, path + " sequence " + name);
        s.to = frameRef(range[1], *data, path + " sequence " + name);
      } else if (range.is_object() && range.contains("from") && range.contains("to")) {
        s.from = frameRef(range["from"], *data, path + " sequence " + name);
        s.to = frameRef(range["to"], *data, path + " sequence " + name);
      } else {
        warn(path, "sequence \"" + name + "\" should be [from, to]");
        continue;
      }
      data->sequences[name] = s;
    }
  }
  return data;
}

std::shared_ptr<const AnimationSet> Builder::animations(const json& entry, const std::string& path) {
  auto it = entry.find("animations");
  if (it == entry.end()) return nullptr;
  if (!it->is_object()) {
    warn(path, "\"animations\" should map names to animations");
    return nullptr;
  }
  auto set = std::make_shared<AnimationSet>();
  for (const auto& [name, definition] : it->items()) {
    Animation anim;
    const json* steps = &definition;
    if (definition.is_object()) {
      if (flag(definition, "loop", path).value_or(false)) anim.times = 0;
      if (auto t = number(definition, "times", path)) anim.times = std::max(0, static_cast<int>(*t));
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
      if (!s.is_object()) continue;
      AnimationStep step;
      if (auto d = number(s, "delay", path)) {
        step.seconds = *d;
        anim.steps.push_back(step);
        continue;
      }
      step.seconds = number(s, "time", path).value_or(0);
      if (auto e = text(s, "ease", path)) {
        if (!ease::byName(*e)) warn(path, "unknown ease \"" + *e + "\" (linear is used)");
        step.ease = *e;
      }
      if (auto by = pair(s, "by", path)) step.by = by;
      for (const char* key : {"x", "y", "alpha", "scaleX", "scaleY", "frame"}) {
        if (auto v = number(s, key, path)) step.to.emplace_back(key, *v);
      }
      if (auto sc = pair(s, "scale", path, true)) {
        step.to.emplace_back("scaleX", sc->x);
        step.to.emplace_back("scaleY", sc->y);
      }
      anim.steps.push_back(step);
    }
    set->byName[name] = std::move(anim);
  }
  return set;
}

void Builder::applyCommon(Node& node, const json& e, const std::string& path) {
  if (auto n = text(e, "name", path)) node.setName(*n);
  node.setOrigin(path);
  if (auto s = pair(e, "size", path)) {
    if (auto* t = dynamic_cast<TextNode*>(&node)) {
      t->setDimensions(s->x, s->y);
    } else if (auto* v = dynamic_cast<ScrollView*>(&node)) {
      v->setViewSize({s->x, s->y});
    } else {
      node.setContentSize(s->x, s->y);
    }
  }
  if (auto a = pair(e, "anchor", path)) node.setAnchor(a->x, a->y);
  if (auto v = number(e, "x", path)) node.setX(*v);
  if (auto v = number(e, "y", path)) node.setY(*v);
  if (auto sc = pair(e, "scale", path, true)) node.setScale(sc->x, sc->y);
  if (auto v = number(e, "scaleX", path)) node.setScaleX(*v);
  if (auto v = number(e, "scaleY", path)) node.setScaleY(*v);
  if (auto v = number(e, "alpha", path)) node.setAlpha(*v);
  if (auto v = flag(e, "visible", path)) node.setVisible(*v);
  if (auto v = number(e, "z", path)) node.setZOrder(static_cast<int>(*v));
  if (auto v = number(e, "tag", path)) node.setTag(static_cast<int>(*v));
  if (auto c = color(e, "color", path)) node.setColor(*c);
  if (auto v = flag(e, "cascadeColor", path)) node.setCascadeColorEnabled(*v);
  if (auto it = e.find("touchArea"); it != e.end()) {
    if (it->is_array() && it->size() == 4 && std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number(); })) {
      node.setTouchArea({(*it)[0].get<double>(), (*it)[1].get<double>(), (*it)[2].get<double>(), (*it)[3].get<double>()});
    } else {
      warn(path, "\"touchArea\" should be [x, y, width, height]");
    }
  }
  if (auto anims = animations(e, path)) node.setAnimations(anims);
}

void Builder::addChildren(Node& into, const json& e, const std::string& path, int depth) {
  auto it = e.find("children");
  if (it == e.end()) return;
  if (!it->is_array()) {
    warn(path, "\"children\" should be a list");
    return;
  }
  Node* target = &into;
  if (auto* v = dynamic_cast<ScrollView*>(&into)) target = v->container().get();
  for (const auto& c : *it) {
    if (!c.is_object()) {
      warn(path, "a child should be an object");
      continue;
    }
    std::string name = c.contains("name") && c["name"].is_string() ? c["name"].get<std::string>() : "?";
    if (NodePtr child = build(c, path + "/" + name, depth + 1)) target->addChild(child);
  }
}

NodePtr Builder::build(const json& e, const std::string& path, int depth) {
  if (depth > kMaxDepth) {
    warn(path, "layouts nest too deep (does a layout include itself?)");
    return nullptr;
  }
  std::string kind = text(e, "kind", path).value_or("node");
  NodePtr node;
  if (kind == "node") {
    node = Node::create();
  } else if (kind == "sprite") {
    auto s = std::make_shared<Sprite>();
    s->setOrigin(path);
    if (auto img = text(e, "image", path)) s->setTexture(*img);
    node = s;
  } else if (kind == "layer") {
    auto l = std::make_shared<ColorLayer>();
    if (auto o = number(e, "opacity", path)) l->setOpacity(static_cast<int>(*o));
    if (auto sw = flag(e, "swallow", path)) l->setSwallowTouches(*sw);
    node = l;
  } else if (kind == "label" || kind == "bitmaplabel") {
    std::shared_ptr<TextNode> t;
    if (kind == "label") {
      auto l = std::make_shared<Label>();
      if (auto f = text(e, "font", path)) l->setFont(*f);
      t = l;
    } else {
      auto l = std::make_shared<BitmapLabel>();
      if (auto f = text(e, "font", path)) l->setFont(*f);
      t = l;
    }
    if (auto fs = number(e, "fontSize", path)) t->setFontSize(*fs);
    if (auto a = text(e, "align", path)) {
      TextAlign align;
      if (parseTextAlign(*a, align)) t->setHorizontalAlignment(align);
      else warn(path, "align should be left, center or right");
    }
    if (auto a = text(e, "valign", path)) {
      VerticalAlign align;
      if (parseVerticalAlign(*a, align)) t->setVerticalAlignment(align);
      else warn(path, "valign should be top, middle or bottom");
    }
    // A text key names the text in the string table, so one layout serves every language.
    if (auto key = text(e, "textKey", path)) {
      t->setTextKey(*key);
    } else {
      t->setString(text(e, "text", path).value_or(""));
    }
    node = t;
  } else if (kind == "button") {
    auto b = std::make_shared<Button>();
    b->setOrigin(path);
    b->setImages(text(e, "image", path).value_or(""), text(e, "pressedImage", path).value_or(""),
                 text(e, "disabledImage", path).value_or(""));
    if (auto en = flag(e, "enabled", path)) b->setEnabled(*en);
    node = b;
  } else if (kind == "clipping") {
    auto c = std::make_shared<ClippingNode>();
    if (auto s = e.find("stencil"); s != e.end() && s->is_object()) c->setStencil(build(*s, path + "/stencil", depth + 1));
    if (auto t = number(e, "alphaThreshold", path)) c->setAlphaThreshold(*t);
    if (auto inv = flag(e, "inverted", path)) c->setInverted(*inv);
    node = c;
  } else if (kind == "scrollview") {
    auto v = std::make_shared<ScrollView>();
    if (auto cs = pair(e, "contentSize", path)) v->setScrollContentSize({cs->x, cs->y});
    if (auto d = text(e, "direction", path)) {
      if (*d == "horizontal") v->setDirection(ScrollDirection::Horizontal);
      else if (*d == "vertical") v->setDirection(ScrollDirection::Vertical);
      else if (*d == "both") v->setDirection(ScrollDirection::Both);
      else warn(path, "direction should be horizontal, vertical or both");
    }
    if (auto bo = flag(e, "bounce", path)) v->setBounceable(*bo);
    node = v;
  } else if (kind == "clip") {
    if (auto ref = text(e, "clip", path)) {
      node = buildClipNamed(*ref, path, depth + 1);
      if (!node) {
        warn(path, "no clip named \"" + *ref + "\"");
        console::traceback();
        node = std::make_shared<SpriteObject>();
      }
    } else {
      auto clip = std::make_shared<SpriteObject>();
      clip->setOrigin(path);
      addChildren(*clip, e, path, depth);
      clip->setClipData(clipData(e, path, path));
      applyCommon(*clip, e, path);
      return clip;
    }
  } else if (kind == "layout") {
    if (auto ref = text(e, "layout", path)) {
      node = buildLayoutNamed(*ref, path, depth + 1);
      if (!node) {
        warn(path, "no layout named \"" + *ref + "\"");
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
  applyCommon(*node, e, path);
  addChildren(*node, e, path, depth);
  return node;
}

NodePtr buildClipNamed(std::string_view name, const std::string& path, int depth) {
  auto doc = parsed("clips", name);
  if (!doc) return nullptr;
  Builder b(fileOf("clips", name));
  auto clip = std::make_shared<SpriteObject>();
  clip->setName(std::string(name));
  clip->setOrigin(path);
  b.addChildren(*clip, *doc, path, depth);
  clip->setClipData(clipFromFile(name));
  b.applyCommon(*clip, *doc, path);
  if (!doc->contains("name")) clip->setName(std::string(name));
  return clip;
}

NodePtr buildLayoutNamed(std::string_view name, const std::string& path, int depth) {
  auto doc = parsed("layouts", name);
  if (!doc) return nullptr;
  Builder b(fileOf("layouts", name));
  NodePtr root = b.build(*doc, path, depth);
  if (root && !doc->contains("name")) root->setName(std::string(name));
  return root;
}

}  // namespace

ResourceKind resourceKind(std::string_view name) {
  if (exists("layouts", name)) return ResourceKind::Layout;
  if (exists("clips", name)) return ResourceKind::Clip;
  return ResourceKind::None;
}

NodePtr buildResource(std::string_view name) {
  switch (resourceKind(name)) {
    case ResourceKind::Layout: return buildLayoutNamed(name, std::string(name), 0);
    case ResourceKind::Clip: return buildClipNamed(name, std::string(name), 0);
    case ResourceKind::None: break;
  }
  return nullptr;
}

void forgetLayouts() {
  cache().files.clear();
  cache().clips.clear();
}

}  // namespace bw::display
