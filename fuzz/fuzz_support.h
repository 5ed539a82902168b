#pragma once
// What the harnesses share: a private asset root with the build's images and fonts, into
// which each input is written as a file, and a console that prints nothing (a harness
// runs millions of inputs; their diagnostics are expected and would only slow it down).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/console.h"
#include "services/assets.h"
#include "display/image_info.h"
#include "display/layout_loader.h"

namespace bw::fuzz {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void quiet() {
  console::setSink([](std::string_view) {});
}

// A fresh asset root under the temporary folder holding copies of the build's images and
// fonts (BW_FUZZ_ASSETS), and with WithGameData its level list; removed when the process
// ends normally.
class ScratchAssets {
 public:
  enum Contents { Art, WithGameData };
  explicit ScratchAssets(Contents contents = Art) {
    const char* shm = "/dev/shm";
    std::filesystem::path base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
    root_ = base / ("bw-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "layouts");
    std::filesystem::create_directories(root_ / "clips");
    for (const char* folder : {"images", "fonts", "data"}) {
      if (contents == Art && std::string_view(folder) == "data") continue;
      std::error_code ec;
      std::filesystem::copy(std::filesystem::path(BW_FUZZ_ASSETS) / folder, root_ / folder,
                            std::filesystem::copy_options::recursive, ec);
    }
    assets::setRoot(root_);
  }
  ~ScratchAssets() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  ScratchAssets(const ScratchAssets&) = delete;
  ScratchAssets& operator=(const ScratchAssets&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // Writes a file below the root and forgets what the loader had read before.
  void write(const std::string& name, std::string_view content) const {
    std::ofstream(root_ / name, std::ios::binary | std::ios::trunc).write(content.data(),
                                                                        static_cast<std::streamsize>(content.size()));
    display::forgetLayouts();
  }

 private:
  std::filesystem::path root_;
};

}  // namespace bw::fuzz
