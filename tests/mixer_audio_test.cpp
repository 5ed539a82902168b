// The SDL_mixer engine on SDL's silent "dummy" audio driver: files really load and play.
#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "core/console.h"
#include "services/assets.h"

namespace bw {
namespace {

class MixerAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    assets::setRoot(std::filesystem::path(BW_BUILD_DIR) / "assets");
    audio_ = MixerAudio::open(&error);
    if (!audio_) GTEST_SKIP() << error;
  }
  std::unique_ptr<MixerAudio> audio_;
};

TEST_F(MixerAudioTest, PlaysGeneratedMusicAndEffectsByTheirResourceNames) {
  console::Capture capture;
  audio_->playMusic("fx/loopGame.mp3", true);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  audio_->playMusic("fx/tuneOutro.mp3", true);  // replaces the loop
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  audio_->stopMusic();
  EXPECT_EQ(Mix_PlayingMusic(), 0);

  audio_->preloadEffect("fx/1_star.wav");
  audio_->setEffectsVolume(0.5);
  audio_->playEffect("fx/matchFx9.mp3", false, 1.0);
  EXPECT_GE(Mix_Playing(-1), 1);
  EXPECT_TRUE(capture.lines().empty());
}

// The settings panel clicks at the level before the press: switching effects off plays
// the click at full level, and later effects at none (SoundMaster plays none then).
TEST_F(MixerAudioTest, SwitchingEffectsOffLetsTheClickAlreadyPlayingBeHeard) {
  audio_->setEffectsVolume(1.0);
  audio_->playEffect("fx/clickFx.mp3", false, 1.0);
  audio_->setEffectsVolume(0.0);
  int heard = 0;
  for (int voice = 0; voice < Mix_AllocateChannels(-1); ++voice) {
    if (Mix_Playing(voice) && Mix_Volume(voice, -1) == MixerAudio::effectMixVolume(1.0)) ++heard;
  }
  EXPECT_EQ(heard, 1);
}

TEST_F(MixerAudioTest, AMissingFileIsReportedOnceAndPlaysNothing) {
  console::Capture capture;
  audio_->playEffect("fx/noSuchSound.mp3", false, 1.0);
  audio_->playEffect("fx/noSuchSound.mp3", false, 1.0);
  audio_->playMusic("fx/noSuchTune.mp3", true);
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_TRUE(capture.containsSubstring("fx/noSuchSound.wav"));
  EXPECT_TRUE(capture.containsSubstring("fx/noSuchTune.wav"));
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

TEST_F(MixerAudioTest, TheDeviceRestsWhileNothingIsHeardAndTheNextSoundWakesIt) {
  // Nothing played yet: it rests at once, and there is nothing to wake for.
  EXPECT_TRUE(audio_->rest());
  EXPECT_TRUE(audio_->resting());
  EXPECT_EQ(audio_->secondsToRest(), std::nullopt);
  // An effect lets it go on before it starts, and keeps it going until it has been mixed.
  audio_->playEffect("fx/clickFx.mp3", false, 1.0);
  EXPECT_FALSE(audio_->resting());
  EXPECT_GE(Mix_Playing(-1), 1);
  EXPECT_FALSE(audio_->rest()) << "an effect is playing";
  ASSERT_TRUE(audio_->secondsToRest());
  EXPECT_GT(*audio_->secondsToRest(), 0.0);
  // The device's thread mixes it to its end (waited for, however long the machine takes).
  for (int i = 0; i < 2000 && Mix_Playing(-1) > 0; ++i) SDL_Delay(5);
  ASSERT_EQ(Mix_Playing(-1), 0) << "the effect was never mixed: the device did not run";
  EXPECT_TRUE(audio_->rest());

  // Music that is heard keeps the device going; music at level 0 does not.
  audio_->playMusic("fx/loopGame.mp3", true);
  EXPECT_FALSE(audio_->resting());
  EXPECT_FALSE(audio_->rest());
  EXPECT_EQ(audio_->secondsToRest(), std::nullopt) << "music plays on";
  audio_->setMusicVolume(0);
  EXPECT_TRUE(audio_->rest());
  audio_->setMusicVolume(1);
  EXPECT_FALSE(audio_->resting()) << "the music is heard again";
  audio_->stopMusic();
  EXPECT_TRUE(audio_->rest());
  // Closing a resting device does not wait for ever (the destructor lets it go first).
  audio_.reset();
}

}  // namespace
}  // namespace bw
