// Layout files: any bytes as layouts/Fuzz.json, built, every named animation started, a
// few frames stepped, and the result drawn by the software renderer.
#include <functional>

#include "core/frame_update.h"
#include "fuzz_support.h"
#include "display/animation.h"
#include "display/display.h"
#include "display/stage.h"
#include "platform/sdl/screenshot.h"

namespace {
bw::fuzz::ScratchAssets* scratch = nullptr;

void startAnimations(const bw::NodePtr& node) {
  if (const auto& set = node->animations()) {
    for (const auto& [name, animation] : set->byName) bw::transition::action(node, "animation:" + name, [] {});
  }
  for (const auto& child : node->children()) startAnimations(child);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::fuzz::quiet();
  scratch = new bw::fuzz::ScratchAssets;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scratch->write("layouts/Fuzz.json", bw::fuzz::text(data, size));
  bw::NodePtr root = bw::display::newSprite("Fuzz");
  const bw::StagePtr& stage = bw::display::currentStage();
  stage->addChild(root);
  startAnimations(root);
  for (int i = 0; i < 4; ++i) bw::engineUpdate().step(1.0 / 30);
  bw::sdl::renderToSurface(*stage, 160, 96);
  root->removeFromParent();
  return 0;
}
