#include "display/image_info.h"

#include <array>
#include <fstream>
#include <string>

#include "core/text_map.h"
#include "services/assets.h"

namespace bw::display {
namespace {

struct Cache {
  std::filesystem::path root;
  TextMap<std::optional<Size>> sizes;
  std::uint64_t generation = 0;  // moves on each time the sizes are forgotten
};

// The sizes read so far are of another root's files: forgotten.
void followRoot(Cache& c) {
  if (c.root.native() == assets::root().native()) return;
  c.sizes.clear();
  c.root = assets::root();
  ++c.generation;
}

Cache& cache() {
  static Cache c;
  return c;
}

std::uint32_t bigEndian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::optional<Size> readPngSize(const std::filesystem::path& path) {
  // Signature (8 bytes), then the IHDR chunk: length, "IHDR", width, height.
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 8; ++i) {
    if (head[static_cast<std::size_t>(i)] != kSignature[i]) return std::nullopt;
  }
  if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return std::nullopt;
  return Size{bigEndian(&head[16]) / kPixelsPerPoint, bigEndian(&head[20]) / kPixelsPerPoint};
}

}  // namespace

std::optional<Size> imageSize(std::string_view image) {
  Cache& c = cache();
  // The root as text: comparing paths part by part is slow, and this runs for every node.
  followRoot(c);
  auto it = c.sizes.find(image);
  if (it != c.sizes.end()) return it->second;
  std::optional<Size> size;
  if (auto path = assets::imagePath(image)) size = readPngSize(*path);
  c.sizes.emplace(std::string(image), size);
  return size;
}

void forgetImageSizes() {
  cache().sizes.clear();
  ++cache().generation;
}

std::uint64_t imageSizesGeneration() {
  Cache& c = cache();
  followRoot(c);
  return c.generation;
}

}  // namespace bw::display
