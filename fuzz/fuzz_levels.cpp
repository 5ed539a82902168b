// Level data: any bytes as the level list (Levels.json), and the formation of every level
// it holds read from its layout text.
#include "data/card_layout.h"
#include "data/level_list.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::fuzz::quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bw::LevelList levels = bw::LevelList::fromJson(bw::fuzz::text(data, size), "Levels.json");
  // Level 0 and the one past the end are asked for too: both fall back to the one-slot layout.
  for (int level = 0; level <= levels.size() + 1 && level <= 300; ++level) {
    bw::CardLayoutPtr layout = bw::CardLayout::GetFormation(levels, level);
    (void)layout;
  }
  return 0;
}
