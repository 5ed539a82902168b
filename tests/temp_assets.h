#pragma once
// A throw-away asset root for tests: files are written into a fresh temporary folder that
// becomes the asset root while the fixture lives.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "services/assets.h"
#include "display/image_info.h"
#include "display/layout_loader.h"

namespace bw::testing {

class TempAssets {
 public:
  TempAssets() {
    static int serial = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("bw_assets_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "assets");
    previous_ = assets::root();
    assets::setRoot(root());
    display::forgetLayouts();
    display::forgetImageSizes();
  }
  ~TempAssets() {
    assets::setRoot(previous_);
    display::forgetLayouts();
    display::forgetImageSizes();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  std::filesystem::path root() const { return dir_ / "assets"; }
  std::filesystem::path outside() const { return dir_; }

  void write(std::string_view name, std::string_view content) const {
    auto path = root() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  // A PNG header of the given size under images/ (enough for the layout to size sprites).
  // Width and height in points; the file has kPixelsPerPoint pixels per point, as the
  // game's images do.
  void image(std::string_view name, unsigned width, unsigned height) const {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    png += std::string("\0\0\0\x0dIHDR", 8);
    for (unsigned points : {width, height}) {
      const auto v = static_cast<unsigned>(points * bw::display::kPixelsPerPoint);
      for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xff);
    }
    png += std::string("\x08\x06\0\0\0", 5);
    write("images/" + std::string(name), png);
  }

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

}  // namespace bw::testing
