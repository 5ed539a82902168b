// The build synthesises one sound file per resource the game names; these checks read
// the files it wrote into the build's asset root.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "services/audio.h"
#include "sound/sound_master.h"

namespace bw {
namespace {

struct Wav {
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<std::int16_t> samples;
  // Samples of all channels are interleaved, so 88200 samples in stereo at 44100 last one second.
  double seconds() const { return rate ? static_cast<double>(samples.size()) / channels / rate : 0; }
};

// Reads a 16-bit PCM WAV; fails the test on anything else.
Wav readWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  Wav w;
  // Copying the bytes avoids a misaligned read. The value comes out in the host's byte order,
  // which matches WAV's little-endian fields on a little-endian machine.
  auto u32 = [&](std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  auto u16 = [&](std::size_t at) {
    std::uint16_t v;
    std::memcpy(&v, bytes.data() + at, 2);
    return v;
  };
  // 44 bytes is the smallest usual layout: 12 of RIFF header, 24 of format chunk, 8 of data
  // header. The failure is not fatal, so the caller goes on with an empty Wav.
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    ADD_FAILURE() << path << " is not a WAV file";
    return w;
  }
  // Walks the chunks after the RIFF header, passing over unknown ids.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    std::string id = bytes.substr(at, 4);
    std::uint32_t size = u32(at + 4);
    if (id == "fmt ") {
      EXPECT_EQ(u16(at + 8), 1) << path << ": not PCM";
      w.channels = u16(at + 10);
      w.rate = static_cast<int>(u32(at + 12));
      w.bits = u16(at + 22);
    } else if (id == "data") {
      // A declared size beyond the end of the file is cut to the bytes present.
      std::size_t n = std::min<std::size_t>(size, bytes.size() - at - 8) / 2;
      w.samples.resize(n);
      std::memcpy(w.samples.data(), bytes.data() + at + 8, n * 2);
    }
    // Chunks are padded to even length: a size of 5 advances 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return w;
}

TEST(SoundAssets, EveryNamedSoundIsAShortAudibleDistinctFile) {
  const std::filesystem::path root = std::filesystem::path(BW_BUILD_DIR) / "assets";
  const std::set<std::string> tracks = {SoundMaster::TRACK_INTRO, SoundMaster::TRACK_GAME, SoundMaster::TRACK_OUTRO};
  std::set<std::vector<std::int16_t>> seen;
  for (const auto& name : SoundMaster::allSoundFiles()) {
    SCOPED_TRACE(name);
    const auto path = root / audioFileFor(name);
    // A missing file ends the whole test here, while the checks below let the remaining sounds
    // run.
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    Wav w = readWav(path);
    EXPECT_EQ(w.bits, 16);
    EXPECT_GE(w.rate, 22050);
    int peak = 0;
    // Widened to int, a sample of -32768 gives 32768 and counts as clipped.
    for (auto s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 32767 / 4) << "too quiet to hear";
    EXPECT_LT(peak, 32767) << "clipped";
    if (tracks.count(name)) {
      EXPECT_GT(w.seconds(), 8.0) << "a music loop should be a little tune";
      EXPECT_LT(w.seconds(), 60.0);
    } else {
      EXPECT_LT(w.seconds(), 3.5) << "effects are short";
    }
    // Compares samples alone, so equal data at another rate still counts as a duplicate.
    EXPECT_TRUE(seen.insert(w.samples).second) << "same sound as another file";
  }
}

}  // namespace
}  // namespace bw
