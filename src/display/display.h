#pragma once
// The display layer as screens use it:
//   auto intro = display::newSprite("IntroClip");            // a layout or clip by name
//   auto start = intro->child<Button>("gameStartBtn");        // children by name or path
//   start->onTouchUpInside([] { ... });
//   display::currentStage()->addChild(intro);
//   transition::action(start, "animation:OnButton", [] { ... });
//   node->runAction(sequence({moveTo(0.2, 400, 333), delay(1), callFunc([] { ... })}));
#include <functional>
#include <memory>
#include <string_view>

#include "display/actions.h"
#include "display/node.h"
#include "display/stage.h"

namespace bw::display {

// A new node built from the named layout or clip (layouts/NAME.json, clips/NAME.json under
// the asset root). A name that does not exist, or is refused, is reported and gives a
// harmless empty node.
NodePtr newSprite(std::string_view name);
// As above, typed: a resource of another kind is reported and gives an empty T.
template <class T>
std::shared_ptr<T> newSpriteAs(std::string_view name);
// Builds the named layout into `parent`: the layout's children become the parent's
// children (and its animations the parent's); returns the parent. A clip is built and
// added to the parent as a child, and the clip is returned.
NodePtr newSprite(const NodePtr& parent, std::string_view name);

// The root that screens, dialogs and toasts are added to.
const StagePtr& currentStage();
// Replaces the stage with a fresh, empty one (start-up and tests).
void resetStage();

// Reports a node of the wrong kind for newSpriteAs.
void reportWrongKind(std::string_view name, NodeKind found, NodeKind wanted);

template <class T>
std::shared_ptr<T> newSpriteAs(std::string_view name) {
  NodePtr node = newSprite(name);
  if (auto typed = std::dynamic_pointer_cast<T>(node)) return typed;
  auto stand_in = std::make_shared<T>();
  reportWrongKind(name, node->kind(), stand_in->kind());
  return stand_in;
}

}  // namespace bw::display

namespace bw::transition {

// Runs the named animation ("animation:OnButton") that the node's layout gives it, then
// the callback. An unknown animation is reported and the callback runs at once, so what
// follows it still happens. A looping animation never ends, so its callback never runs.
// Returns the running action (null when none was started).
ActionPtr action(const NodePtr& node, std::string_view animation, std::function<void()> callback = {});

}  // namespace bw::transition
