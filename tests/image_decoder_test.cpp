// The first screen's decoded pixels kept between starts (ImageDecoder::start's `keep`): read
// back only while they are of that very file and scale, and decoded anew from the file
// whenever the kept copy does not match, is cut short or claims sizes it cannot hold.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "platform/sdl/image_decoder.h"
#include "platform/sdl/surface_ptr.h"
#include "services/assets.h"
#include "temp_assets.h"

namespace bw::sdl {
namespace {

namespace fs = std::filesystem;

using Surface = SurfacePtr;

struct Pair {
  Surface file, scaled;
};

// A new decoder for each call stands for a new start of the program, so kept pixels pass from one
// call to the next through the files in `keep`.
Pair decodeOnce(const char* name, double scale, const fs::path& keep) {
  ImageDecoder decoder;
  decoder.start({name}, scale, keep);
  SDL_Surface* scaled = nullptr;
  // `take` must run before the return statement reads `scaled`. If it sets nothing, the pair holds
  // a null, which samePixels and marked both refuse.
  Surface file(decoder.take(name, &scaled));
  return {std::move(file), Surface(scaled)};
}

// Rows are compared one at a time because the pitch may hold padding after the w * 4 pixel bytes.
// Four bytes a pixel are taken for granted and formats are not compared. A null on either side, or
// on both, counts as different.
bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
  if (!a || !b || a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y) {
    if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch, static_cast<const char*>(b->pixels) + y * b->pitch,
                    static_cast<std::size_t>(a->w) * 4) != 0)
      return false;
  }
  return true;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Each test works on its own copy of a real image in a temporary folder, so it can change the
// file's time without touching the real one.
class KeptPixels : public ::testing::Test {
 public:
  void SetUp() override {
    const auto real = assets::imagePath(kName);
    ASSERT_TRUE(real);
    const std::string png = readAll(*real);
    files_ = std::make_unique<testing::TempAssets>();
    files_->write(std::string("images/") + kName, png);
    keep_ = files_->outside() / "kept";
    // No keep folder is given, so the reference comes from the image file and carries no mark.
    reference_ = decodeOnce(kName, 0.5, {});
    ASSERT_TRUE(reference_.file && reference_.scaled);
  }
  // A kept copy of the file at half its size whose last pixel is marked: a decode that
  // shows the mark read the kept copy.
  void keepMarked() {
    const Pair first = decodeOnce(kName, 0.5, keep_);
    ASSERT_TRUE(samePixels(first.file.get(), reference_.file.get()));
    ASSERT_TRUE(fs::exists(kept()));
    std::string bytes = readAll(kept());
    // XOR with 0x5a changes any byte, 0xff to 0xa5 for instance, but a second XOR restores it. The
    // copy must therefore be unmarked on entry; the loop over the spoiled copies relies on each
    // case ending with a copy kept anew.
    bytes.back() = static_cast<char>(bytes.back() ^ 0x5a);
    writeAll(kept(), bytes);
  }
  static bool marked(const Pair& p, const Pair& reference) {
    const SDL_Surface* s = p.scaled.get();
    const SDL_Surface* r = reference.scaled.get();
    const auto last = [](const SDL_Surface* x) {
      // The pitch steps over row padding: 10 x 3 pixels with a pitch of 48 give byte 2 * 48 + 40 -
      // 1 = 135, the end of the last pixel.
      return static_cast<const unsigned char*>(x->pixels)[(x->h - 1) * x->pitch + x->w * 4 - 1];
    };
    return s && r && s->w == r->w && s->h == r->h && last(s) == (last(r) ^ 0x5a);
  }
  // The name holds no scale, so copies of one image at different scales share this path.
  fs::path kept() const { return keep_ / (std::string(kName) + ".pixels"); }
  fs::path source() const { return files_->root() / "images" / kName; }

  static constexpr const char* kName = "btn_start.png";
  std::unique_ptr<testing::TempAssets> files_;
  fs::path keep_;
  Pair reference_;
};

TEST_F(KeptPixels, AreReadBackWhileTheyAreOfThatVeryFileAndScale) {
  keepMarked();
  const Pair again = decodeOnce(kName, 0.5, keep_);
  EXPECT_TRUE(samePixels(again.file.get(), reference_.file.get())) << "the file's pixels as decoded";
  EXPECT_TRUE(marked(again, reference_)) << "read from the kept copy, not decoded";
}

TEST_F(KeptPixels, AreDecodedAnewWhenTheCopyDoesNotMatchOrCannotBeTrusted) {
  struct Case {
    const char* what;
    std::function<void(KeptPixels&)> spoil;
    double scale = 0.5;
  };
  const Case cases[] = {
      {"the file changed since",
       [](KeptPixels& t) { fs::last_write_time(t.source(), fs::last_write_time(t.source()) + std::chrono::seconds(5)); }},
      {"another scale", [](KeptPixels&) {}, 0.25},
      {"cut short", [](KeptPixels& t) { fs::resize_file(t.kept(), fs::file_size(t.kept()) / 2); }},
      {"one byte too many", [](KeptPixels& t) { std::ofstream(t.kept(), std::ios::binary | std::ios::app) << 'x'; }},
      {"claims a width beyond any file's",
       [](KeptPixels& t) {
         std::string bytes = readAll(t.kept());
         // Four 0xff bytes read the same in either byte order, as the largest unsigned 32-bit
         // number or as -1.
         std::memset(bytes.data() + 24, 0xff, 4);  // the file's width in the header
         writeAll(t.kept(), bytes);
       }},
      {"names another image",
       [](KeptPixels& t) {
         std::string bytes = readAll(t.kept());
         const auto at = bytes.find("btn_start.png");
         ASSERT_NE(at, std::string::npos);
         // The length stays the same, so only the name can give the copy away.
         bytes[at] = 'B';
         writeAll(t.kept(), bytes);
       }},
      {"not a kept copy at all", [](KeptPixels& t) { writeAll(t.kept(), "GIF89a"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    keepMarked();
    c.spoil(*this);
    const Pair decoded = decodeOnce(kName, c.scale, keep_);
    ASSERT_TRUE(decoded.file && decoded.scaled);
    EXPECT_TRUE(samePixels(decoded.file.get(), reference_.file.get()));
    if (c.scale == 0.5) {
      EXPECT_TRUE(samePixels(decoded.scaled.get(), reference_.scaled.get())) << "decoded, so unmarked";
    } else {
      // The reference was scaled by 0.5, so here only the width is checked: a file 202 wide gives
      // 50.5, rounded to 51.
      EXPECT_EQ(decoded.scaled->w, static_cast<int>(std::lround(reference_.file->w * c.scale)));
    }
    // Kept anew: the next start reads the fresh copy.
    const Pair next = decodeOnce(kName, c.scale, keep_);
    EXPECT_TRUE(samePixels(next.scaled.get(), decoded.scaled.get()));
    EXPECT_TRUE(fs::exists(kept()));
  }
  for (const auto& entry : fs::directory_iterator(keep_)) {
    EXPECT_EQ(entry.path().extension(), ".pixels") << "no part-written copy is left: " << entry.path();
  }
}

// Linux lets nobody create folders under /proc, root included, so keeping fails whoever runs the
// test.
TEST_F(KeptPixels, AFolderThatCannotBeWrittenOnlyCostsTheKeeping) {
  const Pair decoded = decodeOnce(kName, 0.5, "/proc/no/such/folder");
  EXPECT_TRUE(samePixels(decoded.file.get(), reference_.file.get()));
  EXPECT_TRUE(samePixels(decoded.scaled.get(), reference_.scaled.get()));
}

}  // namespace
}  // namespace bw::sdl
