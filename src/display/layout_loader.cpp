#include "display/layout_loader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/console.h"
#include "display/button.h"
#include "display/clipping_node.h"
#include "display/color_layer.h"
#include "display/label.h"
#include "display/layout_cache.h"
#include "display/layout_compiler.h"
#include "display/scroll_view.h"
#include "display/sprite.h"
#include "display/sprite_object.h"

// The builder: makes fresh nodes from the compiled entries (layout_compiler.h) of the
// files the cache keeps (layout_cache.h).
namespace bw::display {
namespace {

using namespace layout;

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

NodePtr buildClipNamed(std::string_view name, const std::string& path, int depth);
NodePtr buildLayoutNamed(std::string_view name, const std::string& path, int depth);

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

}  // namespace bw::display
