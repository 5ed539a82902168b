/*
 * Checks how sound levels and the chosen music track turn into calls on the audio service and
 * values in the store. The fixture puts a recording audio service and an in-memory store behind
 * SoundMaster, whose state is shared by the whole process and so has to be reset around each test.
 * A test seeds the store or sets a level, asks for a sound, then compares the recorded calls.
 * Seeding must come before initSoundLevels, which reads the stored levels.
 */
#include "sound/sound_master.h"

#include <gtest/gtest.h>

#include "services/audio.h"
#include "services/store.h"

namespace bw {
namespace {

using Call = RecordingAudio::Call;

class SoundMasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SoundMaster::reset();
    setAudio(&audio_);
    setStore(&store_);
  }
  void TearDown() override {
    // Both fakes are members of the fixture and die with it, so the services must let go of them
    // here or be left with dangling pointers.
    setAudio(nullptr);
    setStore(nullptr);
    SoundMaster::reset();
  }
  RecordingAudio audio_;
  MemoryStore store_;
};

TEST_F(SoundMasterTest, NeverSetLevelsStayAtFullAndTouchNothing) {
  SoundMaster::initSoundLevels();
  EXPECT_EQ(SoundMaster::musicVolume(), 100);
  EXPECT_EQ(SoundMaster::effectVolume(), 100);
  EXPECT_TRUE(audio_.calls.empty());
  EXPECT_TRUE(store_.values().empty());
}

TEST_F(SoundMasterTest, StoredMusicOffChoosesTheTrackSilentlyAndSwitchingOnStartsIt) {
  store_.setInt("music", 0);
  SoundMaster::initSoundLevels();
  SoundMaster::playIntroMusic();
  // The track is remembered although music is off, which lets the volume change below start it
  // without another play call.
  EXPECT_EQ(SoundMaster::currentTrack(), SoundMaster::TRACK_INTRO);
  EXPECT_TRUE(audio_.music().empty());

  SoundMaster::setMusicVolume(100);
  EXPECT_EQ(audio_.calls.back(), (Call{"playMusic", "fx/tuneIntro.mp3", true, 0}));
  EXPECT_EQ(store_.getInt("music", -1), 100);
}

TEST_F(SoundMasterTest, StoredMusicOnStartsNoTrackUntilOneIsChosen) {
  store_.setInt("music", 100);
  store_.setInt("fx", 0);
  SoundMaster::initSoundLevels();
  EXPECT_TRUE(audio_.music().empty());
  EXPECT_EQ(SoundMaster::effectVolume(), 0);
  // Stored percentages reach the audio service as fractions: 100 becomes 1.0 and 0 becomes 0.0.
  EXPECT_EQ(audio_.calls, (std::vector<Call>{{"musicVolume", "", false, 1.0}, {"effectsVolume", "", false, 0.0}}));

  SoundMaster::playGameMusic();
  SoundMaster::playGameMusic();  // a level button restarts the loop each time
  EXPECT_EQ(audio_.music(), (std::vector<std::string>{"fx/loopGame.mp3", "fx/loopGame.mp3"}));
}

TEST_F(SoundMasterTest, MusicOffStopsAndOnRestartsTheChosenTrack) {
  SoundMaster::playOutroMusic();
  audio_.calls.clear();
  SoundMaster::setMusicVolume(0);
  SoundMaster::setMusicVolume(100);
  // The whole list is compared, so order counts: the new level is sent before the track is stopped
  // or started.
  EXPECT_EQ(audio_.calls, (std::vector<Call>{{"musicVolume", "", false, 0.0},
                                             {"stopMusic", "", false, 0},
                                             {"musicVolume", "", false, 1.0},
                                             {"playMusic", "fx/tuneOutro.mp3", true, 0}}));
}

TEST_F(SoundMasterTest, EffectsResolveByNameOrPlayTheirOwnPath) {
  // A name with no file of its own, such as "fx/unlock.mp3", is passed through as the path.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {SoundMaster::MATCH_9, "fx/matchFx9.mp3"},     {SoundMaster::BONUS_1, "fx/stackFx1.mp3"},
      {SoundMaster::SIGN_SWOOSH, "fx/signSwooshFx.mp3"}, {SoundMaster::STAR_2, "fx/2_star.wav"},
      {SoundMaster::TIME_WARNING, "fx/timeWarn2.mp3"}, {SoundMaster::SELECT_NEGATIVE, "fx/negative.mp3"},
      {"fx/unlock.mp3", "fx/unlock.mp3"},             {SoundMaster::matchEffect(4), "fx/matchFx4.mp3"},
  };
  for (const auto& [name, file] : cases) {
    audio_.calls.clear();
    SoundMaster::playInFxChannel(name);
    EXPECT_EQ(audio_.calls, (std::vector<Call>{{"playEffect", file, false, 1.0}})) << name;
  }
}

TEST_F(SoundMasterTest, MutedEffectsPlayNothingButPreloadingStillWorks) {
  SoundMaster::setEffectVolume(0);
  EXPECT_EQ(store_.getInt("fx", -1), 0);
  audio_.calls.clear();
  SoundMaster::playInFxChannel(SoundMaster::FX_ADD_COINS);
  SoundMaster::playInFxChannel(SoundMaster::CLICK, 3);
  EXPECT_TRUE(audio_.effects().empty());

  SoundMaster::preloadEffect({SoundMaster::STAR_1, SoundMaster::STAR_2, SoundMaster::STAR_3});
  EXPECT_EQ(audio_.files("preload"), (std::vector<std::string>{"fx/1_star.wav", "fx/2_star.wav", "fx/3_star.wav"}));
}

TEST(SoundFiles, EveryResourceMapsToAGeneratedFileName) {
  // Only an ending of exactly .mp3 becomes .wav, so "fx/a.mp3x" stays as it is.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"fx/add_coins.mp3", "fx/add_coins.wav"}, {"fx/1_star.wav", "fx/1_star.wav"}, {"fx/a.mp3x", "fx/a.mp3x"}};
  for (const auto& [name, file] : cases) EXPECT_EQ(audioFileFor(name), file);
  const auto all = SoundMaster::allSoundFiles();
  EXPECT_EQ(all.size(), 38u) << "3 tracks and 35 effects, each once";
}

}  // namespace
}  // namespace bw
