// Kept backdrops on the software renderer: an area redrawn frame after frame (the map's
// chest, the title's breathing start button) restores its scenery from a copy and draws
// only what lies over it. Every frame drawn so must be the frame drawn whole, pixel for
// pixel: on the real map and title screen, and when what lies under the decoration
// changes, an opaque node comes over part of it and goes, or a scroll moves it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/frame_update.h"
#include "display/clipping_node.h"
#include "display/color_layer.h"
#include "display/display.h"
#include "display/scene_revision.h"
#include "display/scheduler.h"
#include "display/scroll_view.h"
#include "display/sprite.h"
#include "display/stage.h"
#include "front_screen_world.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/resources.h"
#include "platform/sdl/viewport.h"
#include "screen_stage.h"
#include "screens/world_map.h"
#include "services/clock.h"
#include "services/store.h"
#include "software_target.h"

namespace bw::sdl {
namespace {

using test_support::Difference;
using test_support::differenceOf;
using test_support::SoftwareTarget;

long pixelsIn(const std::vector<SDL_Rect>& areas) {
  long n = 0;
  for (const SDL_Rect& r : areas) n += static_cast<long>(r.w) * r.h;
  return n;
}

// Two software renderers on surfaces laid out as a window's: one keeps what it drew (and
// its backdrops) from frame to frame, the other draws every frame whole.
struct KeptAndWhole {
  KeptAndWhole(int w, int h) : kept(w, h, SDL_PIXELFORMAT_RGB888), whole(w, h, SDL_PIXELFORMAT_RGB888) {}

  // Draws a frame of `root` with both; how far apart they are.
  Difference frame(const Node& root) {
    renderer.renderFrame(root, viewport);
    SDL_RenderPresent(kept.renderer);
    reference.invalidate();
    reference.renderFrame(root, viewport);
    SDL_RenderPresent(whole.renderer);
    return differenceOf(kept.get(), whole.get(), 0);
  }
  // True when the last frame drew something and restored the scenery of all of it.
  bool restoredAll() const {
    return !renderer.redrawnAreas().empty() && pixelsIn(renderer.restoredAreas()) == pixelsIn(renderer.redrawnAreas());
  }

  SoftwareTarget kept, whole;
  Resources keptResources{kept.renderer}, wholeResources{whole.renderer};
  SceneRenderer renderer{kept.renderer, keptResources, kept.get()};
  SceneRenderer reference{whole.renderer, wholeResources, whole.get()};
  Viewport viewport = Viewport::fit(kept.get()->w, kept.get()->h);
};

std::string where(const Difference& d) {
  return std::to_string(d.where.x) + "," + std::to_string(d.where.y) + " " + std::to_string(d.where.w) + "x" +
         std::to_string(d.where.h);
}

// The world map of a game half way through (stars on the first 115 levels, every chest
// waiting), at the start of its first episode, whose chest loops at 12 frames a second.
class KeptBackdropOnTheMap : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = test_support::freshStageOnBuildAssets();
    setStore(&store_);
    setClock(&clock_);
    store_.setInt("first_open", 1);
    store_.setInt("login" + clock_.localDate(), 1);
    for (int level = 1; level <= 115; ++level) store_.setInt("s" + std::to_string(level), level % 3 + 1);
    displayScheduler().wake();
  }
  void TearDown() override {
    display::resetStage();
    setClock(nullptr);
    setStore(nullptr);
    assets::setRoot(previousRoot_);
    display::forgetLayouts();
    display::forgetImageSizes();
  }

  console::Capture quiet_;
  MemoryStore store_;
  ManualClock clock_{1800000000};
  std::filesystem::path previousRoot_;
};

// Over the chest's loop, a scroll of the map by a fraction of a point and back: every
// frame is the frame drawn whole, and once the loop has run a frame, the chest's frames
// restore the scenery under it rather than drawing it.
TEST_F(KeptBackdropOnTheMap, TheChestsLoopOverItsKeptSceneryIsTheFrameDrawnWhole) {
  for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1920, 1080}}) {
    WorldMap map;
    map.start();
    KeptAndWhole draw(w, h);
    long long frame = 0;
    const Point start = map.scrollView()->contentOffset();
    // The loop's frames; from the fourth on (the first ones draw more, then the scenery is
    // kept), each restores the scenery under the chest. A frame of the loop (20 frames)
    // drawn over the scenery is kept on its second pass and copied whole from the third on.
    auto loop = [&](const char* when, int frames = 24) {
      for (int i = 0; i < frames; ++i) {
        engineUpdate().step(1.0 / 12);
        map.tick(frame++);
        const Difference d = draw.frame(*display::currentStage());
        ASSERT_EQ(d.largest, 0) << w << "x" << h << ", " << when << ", frame " << i << ": pixels differ in " << where(d);
        if (i >= 3) {
          EXPECT_TRUE(draw.restoredAll()) << w << "x" << h << ", " << when << ", frame " << i;
        }
        if (i >= 43) {
          EXPECT_EQ(pixelsIn(draw.renderer.replayedAreas()), pixelsIn(draw.renderer.redrawnAreas()))
              << w << "x" << h << ", " << when << ", frame " << i << " is copied as it was drawn before";
        }
      }
    };
    loop("the loop", 64);
    EXPECT_GT(draw.renderer.finishedBytes(), 0u);
    EXPECT_LE(draw.renderer.finishedBytes(), static_cast<std::size_t>(w) * h * 4 / SceneRenderer::kFinishedShare);
    map.scrollView()->setContentOffset({start.x - 37.4, start.y});
    loop("scrolled");
    map.scrollView()->setContentOffset(start);
    loop("scrolled back");
    EXPECT_GT(draw.renderer.backdropBytes(), 0u);
    EXPECT_LE(draw.renderer.backdropBytes(), static_cast<std::size_t>(w) * h * 4 / SceneRenderer::kBackdropShare);
    map.stop();
    map.destroy();
  }
}

class KeptBackdropOnTheTitle : public test_support::FrontScreenWorld {};

// The start button pops in and breathes: each frame redraws the union of its old and new
// bounds, of another size each time. The kept backdrop grows to the breath's whole extent
// over the first breath; from then on every frame restores the title's background under
// the button, and every frame is the frame drawn whole.
TEST_F(KeptBackdropOnTheTitle, TheBreathingStartButtonOverItsKeptBackgroundIsTheFrameDrawnWhole) {
  for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1920, 1080}}) {
    startIntro();
    KeptAndWhole draw(w, h);
    constexpr int kPopIn = 30, kBreath = 48;  // frames at 30 a second
    int restoring = 0, redrawing = 0;
    std::uint64_t drawnAt = 0;
    for (int i = 0; i < kPopIn + 2 * kBreath + 12; ++i) {
      frames(1);
      // Drawn as the window draws: when something changed, or to settle a size.
      if (i > 0 && display::revision() == drawnAt && draw.renderer.settled()) continue;
      drawnAt = display::revision();
      const Difference d = draw.frame(*display::currentStage());
      ASSERT_EQ(d.largest, 0) << w << "x" << h << ", frame " << i << ": pixels differ in " << where(d);
      if (i < kPopIn + kBreath || draw.renderer.redrawnAreas().empty()) continue;
      ++redrawing;
      restoring += draw.restoredAll();
    }
    EXPECT_GE(redrawing, 15) << w << "x" << h << ": the button breathes (ten steps a second)";
    EXPECT_EQ(restoring, redrawing) << w << "x" << h << ": after a breath, every frame restores the background";
    machine_.changeState(GameState::WORLDMAP);  // leaves the title for the next size
    frames(2);
  }
}

class KeptBackdrop : public test_support::OnBuildAssets {};

// A glow pulsing by opacity over a card on a blue ground, a small sparkle under the glow,
// and nodes that come over it.
struct PulsingGlow {
  StagePtr stage = std::make_shared<Stage>();
  SpritePtr card = Sprite::create("cards/card_1_1.png");
  SpritePtr under = Sprite::create("map/sparkle.png");
  SpritePtr glow = Sprite::create("map/chest_glow.png");
  int pulse = 0;

  PulsingGlow() {
    stage->addChild(ColorLayer::create(Color3{30, 90, 160}, 255, 800, 480));
    card->setPosition(400, 240);
    stage->addChild(card);
    under->setPosition(396, 236);
    stage->addChild(under);
    glow->setPosition(400, 240);
    stage->addChild(glow, 10);
  }
  void step() { glow->setAlpha(0.5 + 0.06 * (++pulse % 8)); }
};

// What lies under the glow changes: the copy kept before no longer holds (the frame of the
// change draws the scenery and keeps it anew), and the frames after restore the new one;
// no frame of the pulse drawn before the change is copied after it.
// An opaque node over part of the area: the copy kept while it is there holds the whole
// card below it, so the frames after it goes show the card, not a hole.
TEST_F(KeptBackdrop, WhatChangesUnderTheDecorationIsDrawnAndKeptAnew) {
  const struct {
    const char* change;
    std::function<void(PulsingGlow&)> apply;
    bool invalidates;  // the frame of the change cannot restore
  } cases[] = {
      {"the sparkle under it moves", [](PulsingGlow& s) { s.under->setPosition(399, 233); }, true},
      {"the sparkle under it is tinted", [](PulsingGlow& s) { s.under->setColor(90, 200, 90); }, true},
      {"the sparkle under it goes", [](PulsingGlow& s) { s.under->removeFromParent(); }, true},
      {"a sprite comes between the kept scenery and the glow",
       [](PulsingGlow& s) {
         auto other = Sprite::create("map/sparkle.png");
         other->setPosition(404, 246);
         s.stage->addChild(other);
       },
       false},
      {"the card under it goes below the ground", [](PulsingGlow& s) { s.card->setZOrder(-1); }, true},
      {"an opaque layer comes over part of it, then goes",
       [](PulsingGlow& s) {
         auto over = ColorLayer::create(Color3{200, 40, 40}, 255, 60, 80);
         over->setPosition(400, 200);
         over->setName("over");
         s.stage->addChild(over, 20);
       },
       false},
  };
  for (const auto& c : cases) {
    PulsingGlow scene;
    KeptAndWhole draw(800, 480);
    auto frames = [&](int n, const char* when) {
      for (int i = 0; i < n; ++i) {
        scene.step();
        const Difference d = draw.frame(*scene.stage);
        ASSERT_EQ(d.largest, 0) << c.change << ", " << when << " " << i << ": pixels differ in " << where(d);
      }
    };
    // Long enough for the pulse's frames (eight) to be kept as drawn and copied.
    frames(20, "before");
    EXPECT_TRUE(draw.restoredAll()) << c.change << ": the glow restores its scenery";
    EXPECT_FALSE(draw.renderer.replayedAreas().empty()) << c.change << ": the pulse is copied as drawn before";
    c.apply(scene);
    scene.step();
    const Difference d = draw.frame(*scene.stage);
    ASSERT_EQ(d.largest, 0) << c.change << ": pixels differ in " << where(d);
    EXPECT_TRUE(draw.renderer.replayedAreas().empty()) << c.change << ": nothing drawn before the change is copied";
    if (c.invalidates) {
      EXPECT_TRUE(draw.renderer.restoredAreas().empty()) << c.change << ": the copy no longer holds";
    }
    frames(6, "after");
    if (NodePtr over = scene.stage->findChild("over")) {
      over->removeFromParent();
      frames(6, "after it went");
    }
    EXPECT_TRUE(draw.restoredAll()) << c.change << ": kept anew";
  }
}

// Under the glow, a card seen through a round stencil (a clipping node's composite) and a
// card drawn flipped (scaled drawing): neither is restored from a copy, each is drawn, and
// the frames stay those drawn whole while the clipped card changes.
TEST_F(KeptBackdrop, ClippedAndScaledNodesUnderTheDecorationAreDrawnNotRestored) {
  PulsingGlow scene;
  auto stencil = Sprite::create("A.png");
  stencil->setScale(1.8);
  auto portrait = ClippingNode::create(stencil);
  portrait->setAlphaThreshold(0);
  portrait->setPosition(385, 250);
  auto face = Sprite::create("cards/card_1_13.png");
  face->setScale(0.9);
  portrait->addChild(face);
  scene.stage->addChild(portrait);
  auto flipped = Sprite::create("cards/card_3_5.png");
  flipped->setScale(-0.4, 0.4);
  flipped->setPosition(420, 225);
  scene.stage->addChild(flipped);
  KeptAndWhole draw(800, 480);
  for (int i = 0; i < 18; ++i) {
    scene.step();
    if (i == 9) face->setColor(200, 120, 120);
    const Difference d = draw.frame(*scene.stage);
    ASSERT_EQ(d.largest, 0) << "frame " << i << ": pixels differ in " << where(d);
  }
  EXPECT_TRUE(draw.restoredAll()) << "the ground and the card below them are restored";
}

// A decoration sliding back and forth over a card inside a scroll view, its backdrop grown
// to its whole extent; the view scrolls by less than that extent (and by fractions of a
// point), so the slider's next area lies inside the copy kept before: that copy holds the
// card where it was, and is not restored.
TEST_F(KeptBackdrop, AScrollUnderTheDecorationIsNotRestoredFromTheCopyKeptBefore) {
  auto stage = std::make_shared<Stage>();
  auto view = ScrollView::create(Size{800, 380});
  view->setPosition(0, 40);
  view->setScrollContentSize(Size{3000, 380});
  stage->addChild(view);
  const NodePtr& content = view->container();
  auto sky = ColorLayer::create(Color3{120, 180, 230}, 255, 3000, 380);
  content->addChild(sky);
  auto card = Sprite::create("cards/card_2_12.png");
  card->setPosition(400, 200);
  content->addChild(card);
  auto slider = Sprite::create("map/sparkle.png");
  content->addChild(slider);
  const double path[] = {390, 392, 394, 396, 398, 396, 394, 392};
  int step = 0;
  KeptAndWhole draw(800, 480);
  for (const double x : {0.0, -1.0, -2.0, 0.0, -0.6, -3.5, -3.5, 0.0}) {
    view->setContentOffset({x, 0});
    for (int i = 0; i < 12; ++i) {
      slider->setPosition(path[step++ % 8], 210);
      const Difference d = draw.frame(*stage);
      ASSERT_EQ(d.largest, 0) << "offset " << x << ", frame " << i << ": pixels differ in " << where(d);
    }
    EXPECT_TRUE(draw.restoredAll()) << "offset " << x << ": the slider restores its scenery at rest";
  }
}

// A few backdrops at most, each of a small part of the output, let go when not used for a
// while and whenever a frame is drawn whole.
TEST_F(KeptBackdrop, KeptBackdropsAreFewSmallAndLetGo) {
  auto stage = std::make_shared<Stage>();
  stage->addChild(ColorLayer::create(Color3{30, 90, 160}, 255, 800, 480));
  std::vector<SpritePtr> glows;
  for (int i = 0; i < 6; ++i) {
    auto glow = Sprite::create("map/chest_glow.png");
    glow->setPosition(120 + 280 * (i % 3), i < 3 ? 90 : 400);
    stage->addChild(glow);
    glows.push_back(glow);
  }
  // Translucent, over an eighth of the screen: too large to keep.
  auto band = ColorLayer::create(Color3{250, 250, 250}, 100, 400, 120);
  band->setPosition(200, 180);
  stage->addChild(band);
  KeptAndWhole draw(800, 480);
  const std::size_t glowBox = static_cast<std::size_t>(90 + 2) * (90 + 2) * 4;
  for (int i = 0; i < 30; ++i) {
    for (const SpritePtr& glow : glows) glow->setAlpha(0.5 + 0.06 * (i % 8));
    band->setOpacity(static_cast<Uint8>(100 + i % 5));
    const Difference d = draw.frame(*stage);
    ASSERT_EQ(d.largest, 0) << "frame " << i << ": pixels differ in " << where(d);
  }
  EXPECT_GT(draw.renderer.backdropBytes(), 0u);
  EXPECT_LE(draw.renderer.backdropBytes(), SceneRenderer::kBackdrops * glowBox) << "four at most, of the glows";
  // Only the band changing: the glows' backdrops go once unused for a while.
  for (long long i = 0; i <= SceneRenderer::kBackdropIdleFrames; ++i) {
    band->setOpacity(static_cast<Uint8>(110 + i % 5));
    draw.frame(*stage);
  }
  EXPECT_EQ(draw.renderer.backdropBytes(), 0u) << "not used for " << SceneRenderer::kBackdropIdleFrames << " frames";
  // Kept again, then a frame drawn whole lets them go.
  for (int i = 0; i < 4; ++i) {
    glows[0]->setAlpha(0.5 + 0.1 * i);
    draw.frame(*stage);
  }
  EXPECT_GT(draw.renderer.backdropBytes(), 0u);
  draw.renderer.invalidate();
  glows[0]->setAlpha(0.3);
  EXPECT_EQ(draw.frame(*stage).largest, 0);
  EXPECT_EQ(draw.renderer.backdropBytes(), 0u) << "a frame drawn whole";
}

}  // namespace
}  // namespace bw::sdl
