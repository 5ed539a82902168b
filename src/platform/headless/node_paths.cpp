/*
 * Gives automation scripts their view of the display tree: path text goes in and a node comes out,
 * then a node goes in and printable field/value pairs come out. findByPath cuts the path at its
 * slashes, has splitSegment read each piece and collectNamed gather the candidates below the
 * current node. nodeState reads one node, using shownOnStage, shownBox and num for the derived
 * fields. Nothing is kept between calls; each one walks the tree as it stands.
 */
#include "platform/headless/node_paths.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include "core/value.h"
#include "display/button.h"
#include "display/color_layer.h"
#include "display/label.h"
#include "display/scroll_view.h"
#include "display/sprite_object.h"

namespace bw::automation {
namespace {

// One path segment: "btn1" or "btn1[2]".
bool splitSegment(std::string_view seg, std::string_view& name, std::size_t& index) {
  // Indexes count from 1, and a segment without brackets means the first match. "btn1[2]" gives
  // the name "btn1" and index 2; "btn1[2", "btn1[]" and "btn1[0]" are refused.
  index = 1;
  name = seg;
  auto open = seg.find('[');
  if (open == std::string_view::npos) return true;
  if (seg.back() != ']') return false;
  // The closing bracket was checked just above, so at least two characters follow from the opening
  // one and the length cannot wrap below zero.
  std::string_view digits = seg.substr(open + 1, seg.size() - open - 2);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  // from_chars stops at the first character that is no digit, so the end must be compared too:
  // "2x" would otherwise pass as 2.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || index < 1) return false;
  name = seg.substr(0, open);
  return true;
}

// A match does not stop the descent, so a node of the same name inside a match counts as the next
// one. The starting node itself is not a candidate.
void collectNamed(Node& at, std::string_view name, std::vector<Node*>& out) {
  for (const auto& c : at.children()) {
    if (c->name() == name) out.push_back(c.get());
    collectNamed(*c, name, out);
  }
}
}  // namespace

// One hidden ancestor is enough to hide the node, whatever its own flag says.
bool shownOnStage(const Node& n) {
  for (const Node* p = &n; p; p = p->parent()) {
    if (!p->visible()) return false;
  }
  return n.isOnStage();
}

// Scaling by a million before rounding keeps six decimals: 0.12345678 becomes 123457, then
// 0.123457.
std::string num(double v) { return formatNumber(std::abs(v) < 1e-9 ? 0.0 : std::round(v * 1e6) / 1e6); }

Node* findByPath(Node& root, std::string_view path) {
  // The root's own name wins over a descendant with the same name.
  if (path == root.name()) return &root;  // "stage"
  Node* at = &root;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Doubled, leading and trailing slashes are skipped, so "a//b/" finds the same node as "a/b".
    if (seg.empty()) continue;
    std::string_view name;
    std::size_t index = 1;
    if (!splitSegment(seg, name, index)) return nullptr;
    std::vector<Node*> found;
    collectNamed(*at, name, found);
    if (found.size() < index) return nullptr;
    // The choice is final: "a/b" searches below the first "a" only, even when a second "a" holds
    // the "b".
    at = found[index - 1];
  }
  return at;
}

namespace {

// The box on the stage that a node and everything shown below it cover (empty: nothing).
Rect shownBox(const Node& n) {
  Rect box;
  std::function<void(const Node&)> add = [&](const Node& at) {
    // A hidden node takes its whole subtree out of the box. Ancestors of the starting node are not
    // looked at; the "shown" field tells about those.
    if (!at.visible()) return;
    const Size size = at.contentSize();
    if (size.width > 0 && size.height > 0) {
      const Rect r = at.nodeToWorld().apply(Rect{0, 0, size.width, size.height});
      if (box.empty()) {
        box = r;
      } else {
        // Grows the box to the union of both: (0,0) sized 10x10 with (5,5) sized 10x10 gives (0,0)
        // sized 15x15.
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
  // Button is tried before Sprite, and the two exclude each other, so "image" is listed at most
  // once. The casts after them are independent and each may add its fields.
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

}  // namespace bw::automation
