// Clip files: any bytes as clips/Fuzz.json, built, then every sequence played and stepped
// and every label jumped to.
#include "core/frame_update.h"
#include "fuzz_support.h"
#include "display/display.h"
#include "display/sprite_object.h"
#include "display/stage.h"

namespace {
// Made once in LLVMFuzzerInitialize and kept for the whole process; each run overwrites the same
// clip file in it.
bw::fuzz::ScratchAssets* scratch = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::fuzz::quiet();
  scratch = new bw::fuzz::ScratchAssets;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scratch->write("clips/Fuzz.json", bw::fuzz::text(data, size));
  auto clip = std::dynamic_pointer_cast<bw::SpriteObject>(bw::display::newSprite("Fuzz"));
  // A result that is not a SpriteObject casts to null and ends the run before anything joins the
  // stage.
  if (!clip) return 0;
  bw::display::currentStage()->addChild(clip);
  const auto step = [] {
    for (int i = 0; i < 3; ++i) bw::engineUpdate().step(1.0 / 30);
  };
  clip->play();
  step();
  if (const auto& clipData = clip->clipData()) {
    for (const auto& [name, sequence] : clipData->sequences) {
      clip->play(name);
      step();
      clip->setSequence(name);
    }
    for (const auto& frame : clipData->frames) {
      // No frames pass between jumps: with labels on three frames, only the third jump is followed
      // by steps.
      if (!frame.label.empty()) clip->gotoAndPlay(frame.label);
    }
    step();
  }
  // Nothing here resets the stage between runs, so the clip must be taken off or clips would pile
  // up.
  clip->removeFromParent();
  return 0;
}
