#pragma once
// A small world for the front-end screens' in-process tests: the build's real assets
// (layouts and art), a fresh stage, the string table of a language, and recording
// stand-ins for the host's audio, bridge and store, with the sound levels and the store
// channel back at their defaults. A state machine of its own builds the title screen and
// runs, as the program's does, as one callback of the engine's update; frames() steps
// that update as the program does at 30 frames a second, and tap() touches a node at the
// centre of its touch area, as a finger would.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/core_load.h"
#include "core/console.h"
#include "core/frame_update.h"
#include "core/game_config.h"
#include "core/state_machine.h"
#include "services/assets.h"
#include "services/audio.h"
#include "services/bridge.h"
#include "services/bridges.h"
#include "display/display.h"
#include "display/image_info.h"
#include "display/label.h"
#include "display/layout_loader.h"
#include "display/scheduler.h"
#include "services/store.h"
#include "locales/strings.h"
#include "screens/intro.h"
#include "sound/sound_master.h"
#include "screen_stage.h"

namespace bw::test_support {

class FrontScreenWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = test_support::freshStageOnBuildAssets();
    displayScheduler().wake();
    strings::load(strings::kEnglish);
    setTextSource([](std::string_view key) { return strings::replace(key); });
    setStore(&store_);
    setAudio(&audio_);
    setBridge(&bridge_);
    SoundMaster::reset();
    GameConfig::setChannel("paypal");
    machine_.setBuilder(GameState::INTRO, [this] { return intro_ = std::make_shared<Intro>(gameData()); });
    machine_.setBuilder(GameState::WORLDMAP, [] { return std::make_shared<test_support::EmptyScreen>("Next"); });
    machine_.attach(engineUpdate());
    // Let the display scheduler forget what an earlier test left it.
    for (int i = 0; i < 2; ++i) engineUpdate().step(kFrame);
  }
  void TearDown() override {
    machine_.reset();
    intro_.reset();
    for (int i = 0; i < 2; ++i) engineUpdate().step(kFrame);
    setBridge(nullptr);
    setAudio(nullptr);
    setStore(nullptr);
    SoundMaster::reset();
    GameConfig::setChannel("paypal");
    display::resetStage();
    assets::setRoot(previousRoot_);
    display::forgetLayouts();
    display::forgetImageSizes();
  }

  static constexpr double kFrame = 1.0 / 30;

  void frames(int n) {
    for (int i = 0; i < n; ++i) engineUpdate().step(kFrame);
  }
  // The title screen on show after its first frame.
  Intro& startIntro() {
    machine_.changeState(GameState::INTRO);
    frames(1);
    return *intro_;
  }
  static NodePtr findBelow(const NodePtr& from, std::string_view name) {
    if (!from) return nullptr;
    for (const auto& c : from->children()) {
      if (c->name() == name) return c;
      if (auto found = findBelow(c, name)) return found;
    }
    return nullptr;
  }
  // The first node of that name anywhere on the stage (drawing order, depth first), or null.
  static NodePtr named(std::string_view name) { return findBelow(display::currentStage(), name); }
  // A touch that begins and ends at the centre of the node's touch area.
  static void tap(const NodePtr& node) {
    ASSERT_TRUE(node);
    const Rect box = node->nodeToWorld().apply(node->touchArea());
    display::currentStage()->tap({box.x + box.width / 2, box.y + box.height / 2});
  }
  std::vector<std::string> effects() const { return audio_.effects(); }

  console::Capture console_;
  MemoryStore store_;
  RecordingAudio audio_;
  RecordingBridge bridge_;
  StateMachine machine_;
  std::shared_ptr<Intro> intro_;

 private:
  std::filesystem::path previousRoot_;
};

}  // namespace bw::test_support
