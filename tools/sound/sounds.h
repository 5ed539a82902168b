#pragma once
// The catalogue of generated sounds: a file name under the asset root and its recipe.
#include <functional>
#include <string>
#include <vector>

#include "synth.h"

namespace soundgen {

struct Sound {
  std::string file;
  std::function<Buffer()> make;
};

std::vector<Sound> effects();
std::vector<Sound> music();

}  // namespace soundgen
