#include "display/total_cover.h"

#include <algorithm>

#include "core/console.h"
#include "display/color_layer.h"
#include "display/stage.h"

namespace bw {

NodePtr makeTotalCover(std::string_view name) {
  auto cover = ColorLayer::create(Color3{0, 0, 0}, 128, Stage::kWidth, Stage::kHeight);
  cover->setName(std::string(name));
  // Ignores every touch while swallowing it.
  cover->addEventListener("touch", [](const Event&) {}, true);
  return cover;
}

void addOnTop(const NodePtr& parent, const NodePtr& node) {
  // On top of everything there now, whatever z-order the children use.
  int top = 0;
  for (const auto& c : parent->children()) top = std::max(top, c->zOrder());
  parent->addChild(node, top);
}

void addTotalCover(const NodePtr& parent) {
  if (!parent) {
    console::log("addTotalCover: no parent");
    console::traceback();
    return;
  }
  addOnTop(parent, makeTotalCover());
}

void removeTotalCover(const NodePtr& parent) {
  if (!parent) return;
  // The most recent cover is the topmost one.
  const auto& children = parent->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if ((*it)->name() == kTotalCoverName) {
      parent->removeChild(*it);
      return;
    }
  }
}

}  // namespace bw
