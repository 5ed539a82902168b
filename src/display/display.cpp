/*
 * Turns resource names into node trees, holds the one stage they are shown on, and starts named
 * animations on nodes. Both newSprite overloads pass the name through acceptableName before
 * building anything. Failures are logged with a stack and answered with a usable result: an empty
 * sprite, the caller's own parent, or an immediate callback.
 */
#include "display/display.h"

#include <string>

#include "core/console.h"
#include "display/animation.h"
#include "services/assets.h"
#include "display/diagnostics.h"
#include "display/layout_loader.h"
#include "display/sprite.h"

namespace bw::display {
namespace {

// Returned by reference so that resetStage can replace the stage in place. A reference kept from
// currentStage then sees the new stage, while a copied pointer keeps the old one alive.
StagePtr& stageSlot() {
  static StagePtr stage = std::make_shared<Stage>();
  return stage;
}

// A name is checked once, so a refused one gives one message, not one per folder.
bool acceptableName(std::string_view name) {
  if (name.empty()) {
    reportMissing("layout or clip", name);
    return false;
  }
  // Names recorded by acceptName skip the two path checks on later calls.
  if (nameAccepted(name)) return true;
  // The bare name first, so an absolute or ".." name is refused as the caller wrote it.
  const bool ok =
      assets::resolve(name).has_value() && assets::resolve("layouts/" + std::string(name) + ".json").has_value();
  if (ok) acceptName(name);
  return ok;
}

}  // namespace

NodePtr newSprite(std::string_view name) {
  if (acceptableName(name)) {
    if (NodePtr node = buildResource(name)) return node;
    reportMissing("layout or clip", name);
  } else {
    console::traceback();
  }
  auto empty = std::make_shared<Sprite>();
  empty->setName(std::string(name));
  return empty;
}

NodePtr newSprite(const NodePtr& parent, std::string_view name) {
  if (!parent) {
    console::log("display: newSprite into no parent: " + std::string(name));
    console::traceback();
    return newSprite(name);
  }
  if (!acceptableName(name)) {
    console::traceback();
    return parent;
  }
  switch (resourceKind(name)) {
    case ResourceKind::Clip: {
      NodePtr clip = buildResource(name);
      parent->addChild(clip);
      return clip;
    }
    case ResourceKind::Layout: {
      NodePtr layout = buildResource(name);
      auto children = layout->children();  // copy: they move to the parent one by one
      for (const auto& c : children) parent->addChild(c, c->zOrder());
      // Animations the parent already has win, so a second layout built into it does not replace
      // them.
      if (!parent->animations() && layout->animations()) parent->setAnimations(layout->animations());
      return parent;
    }
    case ResourceKind::None: break;
  }
  reportMissing("layout or clip", name);
  return parent;
}

const StagePtr& currentStage() { return stageSlot(); }

void resetStage() {
  // Touches in progress are cancelled while the old stage is still in the slot.
  stageSlot()->touches().cancelAll();
  stageSlot() = std::make_shared<Stage>();
}

void reportWrongKind(std::string_view name, NodeKind found, NodeKind wanted) {
  console::log("display: \"" + std::string(name) + "\" is a " + std::string(kindName(found)) + ", not a " +
               std::string(kindName(wanted)));
  console::traceback();
}

}  // namespace bw::display

namespace bw::transition {

ActionPtr action(const NodePtr& node, std::string_view animation, std::function<void()> callback) {
  constexpr std::string_view kPrefix = "animation:";
  // The prefix is optional: "animation:OnButton" and "OnButton" both look up OnButton.
  std::string_view name = animation.substr(0, kPrefix.size()) == kPrefix ? animation.substr(kPrefix.size()) : animation;
  const Animation* found = nullptr;
  if (node && node->animations()) {
    auto it = node->animations()->byName.find(name);
    if (it != node->animations()->byName.end()) found = &it->second;
  }
  if (!node || !found) {
    display::reportMissing("animation", name, node ? (node->origin().empty() ? node->name() : node->origin()) : "no node");
    if (callback) callback();
    return nullptr;
  }
  ActionPtr run = makeAnimationAction(*found);
  // The callback becomes the last step of the sequence, so it waits for the animation, and the
  // returned action covers both.
  if (callback) run = sequence({run, callFunc(std::move(callback))});
  node->runAction(run);
  return run;
}

}  // namespace bw::transition
