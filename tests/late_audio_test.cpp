// The desktop's sound opened after the start: what the game asked for before the device
// was open is handed over to it; without a device the game goes on silently.
#include "platform/sdl/late_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/console.h"
#include "services/assets.h"

namespace bw {
namespace {

class LateAudioTest : public ::testing::Test {
 protected:
  void SetUp() override { assets::setRoot(std::filesystem::path(BW_BUILD_DIR) / "assets"); }
};

TEST_F(LateAudioTest, HandsTheMusicAndLevelsAskedForEarlyToTheDeviceOnceOpen) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  console::Capture capture;
  double now = 100;  // seconds, moved by hand
  LateAudio sound([&now] { return now; });
  sound.setMusicVolume(0.5);
  sound.setEffectsVolume(0.25);
  sound.playMusic("fx/loopGame.mp3", true);
  sound.preloadEffect("fx/1_star.wav");
  sound.playEffect("fx/matchFx9.mp3", false, 1.0);  // long before the device: dropped
  now += 10;
  EXPECT_FALSE(sound.poll()) << "nothing opens before it is asked to";
  sound.startOpening();
  sound.finishOpening();
  if (!sound.opened()) GTEST_SKIP() << "SDL has no dummy audio driver here: " << ::testing::PrintToString(capture.lines());
  EXPECT_TRUE(sound.poll());
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_VolumeMusic(-1), MixerAudio::musicMixVolume(0.5));
  EXPECT_EQ(Mix_Playing(-1), 0) << "the early effect is not played late";
  sound.playEffect("fx/matchFx9.mp3", false, 1.0);
  EXPECT_GE(Mix_Playing(-1), 1);
  sound.stopMusic();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_TRUE(capture.lines().empty()) << ::testing::PrintToString(capture.lines());
}

// A level started from the command line plays its curtains before the window is up, a
// moment before the device opens: that effect still plays once it is open.
TEST_F(LateAudioTest, AnEffectAskedForJustBeforeTheDeviceOpensStillPlays) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  console::Capture capture;
  double now = 100;
  LateAudio sound([&now] { return now; });
  sound.playEffect("fx/curtainsOpenFx.mp3", false, 1.0);
  now += LateAudio::kEarlyEffectSeconds / 2;
  sound.startOpening();
  sound.finishOpening();
  if (!sound.opened()) GTEST_SKIP() << "SDL has no dummy audio driver here: " << ::testing::PrintToString(capture.lines());
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_TRUE(capture.lines().empty()) << ::testing::PrintToString(capture.lines());
}

TEST_F(LateAudioTest, WithoutADeviceItSaysSoOnceAndPlaysNothing) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  console::Capture capture;
  LateAudio sound;
  sound.playMusic("fx/loopGame.mp3", true);
  sound.startOpening();
  sound.startOpening();  // once only
  sound.finishOpening();
  EXPECT_FALSE(sound.opened());
  EXPECT_FALSE(sound.poll());
  sound.playMusic("fx/loopGame.mp3", true);
  sound.playEffect("fx/matchFx9.mp3", false, 1.0);
  sound.preloadEffect("fx/1_star.wav");
  ASSERT_EQ(capture.lines().size(), 1u) << ::testing::PrintToString(capture.lines());
  EXPECT_TRUE(capture.containsSubstring("playing without sound"));
}

}  // namespace
}  // namespace bw
