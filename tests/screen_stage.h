#pragma once
// What the in-process screen tests share: the build's assets on a fresh stage, and an
// empty screen to leave a screen for.
#include <filesystem>
#include <string>

#include "services/assets.h"
#include "display/display.h"
#include "kit/screen.h"

namespace bw::test_support {

// Points the asset root at the build's assets and starts a fresh stage with no layouts or
// image sizes remembered from another root; returns the root it replaced.
inline std::filesystem::path freshStageOnBuildAssets() {
  std::filesystem::path previous = assets::root();
  assets::setRoot(std::filesystem::path(BW_BUILD_DIR) / "assets");
  display::forgetLayouts();
  display::forgetImageSizes();
  display::resetStage();
  return previous;
}

// A screen with nothing of its own.
class EmptyScreen : public Screen {
 public:
  explicit EmptyScreen(std::string name = "Empty") : Screen(std::move(name)) {}

 protected:
  void build() override {}
};

}  // namespace bw::test_support
