// The desktop's sound never clips. The loudest moment of the game is the clearance-bonus
// cascade of a won level: the win effect, then a bonus effect every few ticks while the
// tune plays on and the outro tune starts. It is mixed here from the generated sound files
// exactly as SDL_mixer mixes them (SDL_MixAudioFormat at the engine's volumes, music
// first, then each voice, 16-bit stereo at 44100 Hz), then put through the master limiter:
// the mix itself keeps below full scale, and so does the limiter's output.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/master_limiter.h"
#include "platform/sdl/mixer_audio.h"
#include "sound/sound_master.h"
#include "kit/timing.h"

namespace bw {
namespace {

constexpr int kRate = 44100;
constexpr int kTicksPerSecond = 30;

// A generated sound (16-bit mono) as 16-bit stereo samples.
std::vector<std::int16_t> stereoOf(const std::string& resource) {
  const std::string file = (std::filesystem::path(BW_BUILD_DIR) / "assets" / audioFileFor(resource)).string();
  SDL_AudioSpec wave{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  std::vector<std::int16_t> out;
  if (!SDL_LoadWAV(file.c_str(), &wave, &data, &length)) {
    ADD_FAILURE() << file << ": " << SDL_GetError();
    return out;
  }
  EXPECT_EQ(wave.format, AUDIO_S16LSB) << file;
  EXPECT_EQ(wave.freq, kRate) << file;
  EXPECT_EQ(wave.channels, 1) << file;
  const auto* mono = reinterpret_cast<const std::int16_t*>(data);
  for (Uint32 i = 0; i < length / 2; ++i) out.insert(out.end(), {mono[i], mono[i]});
  SDL_FreeWAV(data);
  return out;
}

std::size_t sampleAtTick(int tick) { return static_cast<std::size_t>(tick) * kRate / kTicksPerSecond * 2; }

// Adds a sound into the mix from `at` (looped to the end when `loop`), as SDL_mixer adds a
// voice: clamped, at an SDL_mixer volume.
void mixIn(std::vector<std::int16_t>& mix, const std::vector<std::int16_t>& sound, std::size_t at, int volume,
           std::size_t skip = 0, bool loop = false) {
  if (at >= mix.size() || sound.empty()) return;
  std::vector<std::int16_t> part;
  part.reserve(mix.size() - at);
  for (std::size_t from = skip % sound.size(); part.size() < mix.size() - at;) {
    const std::size_t n = std::min(sound.size() - from, mix.size() - at - part.size());
    part.insert(part.end(), sound.begin() + static_cast<std::ptrdiff_t>(from),
                sound.begin() + static_cast<std::ptrdiff_t>(from + n));
    if (!loop) break;
    from = 0;
  }
  SDL_MixAudioFormat(reinterpret_cast<Uint8*>(mix.data() + at), reinterpret_cast<const Uint8*>(part.data()),
                     AUDIO_S16SYS, static_cast<Uint32>(part.size() * 2), volume);
}

int peakOf(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

TEST(MixHeadroom, TheClearanceBonusCascadeOverTheTunesReachesNoFullScaleSample) {
  ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
  const auto tune = stereoOf(SoundMaster::TRACK_GAME);
  const auto outro = stereoOf(SoundMaster::TRACK_OUTRO);
  const auto win = stereoOf(SoundMaster::resolveEffect(SoundMaster::LEVEL_WIN));
  const auto match = stereoOf(SoundMaster::resolveEffect(SoundMaster::MATCH_9));
  std::vector<std::vector<std::int16_t>> bonus;
  for (int n = 1; n <= 9; ++n) bonus.push_back(stereoOf(SoundMaster::resolveEffect(SoundMaster::bonusEffect(n))));
  ASSERT_FALSE(tune.empty() || outro.empty() || win.empty() || match.empty());

  const int music = MixerAudio::musicMixVolume(1.0), effect = MixerAudio::effectMixVolume(1.0);
  // Thirty cards left in the deck and two in the hands: a long cascade. The result comes
  // 101 ticks after the win with the outro tune and the win effect again. The tune is
  // tried at every second of its loop, so its loudest bar meets the cascade.
  constexpr int kDeckCards = 30, kResultTick = 101, kLastTick = 260;
  int loudestMix = 0, loudestOut = 0;
  for (std::size_t offset = 0; offset < tune.size(); offset += 2 * kRate) {
    std::vector<std::int16_t> mix(sampleAtTick(kLastTick), 0);
    std::vector<std::int16_t> tunePart(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(sampleAtTick(kResultTick)));
    mixIn(tunePart, tune, 0, music, offset, true);
    std::copy(tunePart.begin(), tunePart.end(), mix.begin());
    mixIn(mix, outro, sampleAtTick(kResultTick), music, 0, true);
    mixIn(mix, match, 0, effect);
    mixIn(mix, win, 0, effect);
    for (int hand = 0; hand < 2; ++hand) mixIn(mix, bonus[0], sampleAtTick(Timing::BONUS_FIRST_DELAY_TICKS), effect);
    for (int k = 1; k <= kDeckCards; ++k) {
      mixIn(mix, bonus[static_cast<std::size_t>((k - 1) % 9)],
            sampleAtTick(Timing::BONUS_FIRST_DELAY_TICKS + k * Timing::BONUS_SPACING_TICKS), effect);
    }
    mixIn(mix, win, sampleAtTick(kResultTick), effect);
    loudestMix = std::max(loudestMix, peakOf(mix));
    sdl::limitSamples(mix.data(), mix.size());
    loudestOut = std::max(loudestOut, peakOf(mix));
  }
  // The mix itself has headroom: nothing was clamped on the way.
  EXPECT_LT(loudestMix, 32767) << "the voices' sum reached full scale";
  EXPECT_LT(loudestOut, 32767);
  // And it is not made silent to get there.
  EXPECT_GT(loudestMix, 32768 / 4);
  SDL_Quit();
}

// The limiter leaves the body of the sound alone and bends only the peaks, never to full
// scale, keeping their order.
TEST(MixHeadroom, TheLimiterPassesQuietSamplesAndBendsPeaksBelowFullScale) {
  const int knee = static_cast<int>(sdl::kLimiterKnee * sdl::kFullScale);
  for (int s : {0, 1000, -1000, knee, -knee}) EXPECT_EQ(sdl::limitSample(static_cast<std::int16_t>(s)), s) << s;
  int previous = sdl::limitSample(static_cast<std::int16_t>(knee));
  for (int s = knee + 1; s <= 32767; ++s) {
    const int out = sdl::limitSample(static_cast<std::int16_t>(s));
    EXPECT_GE(out, previous) << s;
    EXPECT_LT(out, 32767) << s;
    previous = out;
  }
  EXPECT_GT(previous, static_cast<int>(0.9 * sdl::kFullScale)) << "the loudest peak stays loud";
  EXPECT_GT(sdl::limitSample(-32768), -32767);
  EXPECT_NEAR(sdl::limitSample(-32768), -sdl::limitSample(32767), 1) << "both signs alike";
}

}  // namespace
}  // namespace bw
