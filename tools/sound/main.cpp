// Writes every sound of the game under the given asset root.
//   bw_soundgen ASSET_ROOT
#include <cstdio>
#include <exception>

#include "sounds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bw_soundgen ASSET_ROOT\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  try {
    for (const auto& group : {soundgen::effects(), soundgen::music()}) {
      for (const auto& sound : group) soundgen::writeWav(root / sound.file, sound.make());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bw_soundgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
