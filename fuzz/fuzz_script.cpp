// Automation scripts: any bytes parsed as a script and, when it parses, run against the
// headless game started once (the title screen first, with the level list and art).
// Each run may step at most kFrames engine frames, so no input takes long; what a run adds
// to the stage is taken off again afterwards.
#include <cstdio>
#include <memory>
#include <set>

#include "app/core_load.h"
#include "app/scene_loaded.h"
#include "core/frame_update.h"
#include "fuzz_support.h"
#include "services/bridges.h"
#include "display/display.h"
#include "display/stage.h"
#include "services/store.h"
#include "platform/headless/automation.h"

namespace {
constexpr long long kFrames = 60;
std::set<const bw::Node*> startingChildren;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::fuzz::quiet();
  // The runner prints every line it runs; libFuzzer's own output goes to standard error.
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  static bw::fuzz::ScratchAssets scratch(bw::fuzz::ScratchAssets::WithGameData);
  static bw::MemoryStore saved;
  bw::setStore(&saved);
  static std::unique_ptr<bw::HostBridge> bridge = bw::makeBridge("log");
  bw::setBridge(bridge.get());
  bw::loadCore();
  bw::sceneLoaded();
  bw::engineUpdate().step(1.0 / 30);  // the first screen goes on the stage
  for (const auto& child : bw::display::currentStage()->children()) startingChildren.insert(child.get());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    bw::automation::ScriptRunner runner;
    if (!runner.parse(bw::fuzz::text(data, size), "fuzz.script")) return 0;
    runner.setFrameBudget(kFrames);
    if (runner.runBeforeStart()) runner.run();
  }
  const bw::StagePtr& stage = bw::display::currentStage();
  std::vector<bw::NodePtr> added;
  for (const auto& child : stage->children()) {
    if (!startingChildren.count(child.get())) added.push_back(child);
  }
  for (const auto& node : added) node->removeFromParent();
  return 0;
}
