// The software renderer on a sample scene built from the real scene graph and the game's
// own art: no display is needed. Checks are regions of colour with a tolerance, not
// byte-exact images, so the art may change without breaking them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "core/console.h"
#include "services/assets.h"
#include "display/button.h"
#include "display/clipping_node.h"
#include "display/color_layer.h"
#include "display/image_holds.h"
#include "display/image_info.h"
#include "display/label.h"
#include "display/scroll_view.h"
#include "display/sprite.h"
#include "display/stage.h"
#include "platform/sdl/image_decoder.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/resources.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/viewport.h"
#include "program_run.h"
#include "software_target.h"
#include "surface_pixels.h"
#include "temp_assets.h"

namespace bw::sdl {
namespace {

using test_support::differing;
using test_support::distance;
using test_support::pixel;
using test_support::Px;
using test_support::differenceOf;
using test_support::Difference;
using test_support::SoftwareTarget;

Px at(const SurfacePtr& s, double x, double y) { return test_support::at(s.get(), x, y); }
int differing(const SurfacePtr& a, const SurfacePtr& b, Rect r, int tolerance = 24) {
  return differing(a.get(), b.get(), r, tolerance);
}
int near(const SurfacePtr& s, Rect r, Px colour, int tolerance) { return test_support::near(s.get(), r, colour, tolerance); }

SpritePtr card(const std::string& image, double left, double top) {
  auto c = Sprite::create("cards/" + image);
  c->setAnchor(0, 1);  // positioned by the top-left corner, as the board does
  c->setPosition(left, top);
  c->setScale(0.9);
  return c;
}

// A game board in miniature: the table, a HUD bar with English and Chinese text, a
// formation whose covered cards are tinted grey, a card flying off at half opacity, a
// score pop in the bitmap font, a round portrait clipped by an image's alpha and a
// scrolling strip.
struct SampleScene {
  StagePtr stage = std::make_shared<Stage>();
  SpritePtr open, covered, flying;
  ClippingNodePtr portrait;
  LabelPtr english, chinese;
  BitmapLabelPtr pop;
  ScrollViewPtr strip;
  SpritePtr stripCard;

  SampleScene() {
    auto table = Sprite::create("bg_table.png");
    table->setPosition(400, 240);
    stage->addChild(table);

    auto bar = ColorLayer::create(Color3{8, 24, 20}, 190, 800, 44);
    bar->setPosition(0, 436);
    stage->addChild(bar);
    english = Label::create("Score 12450", "bold", 22);
    english->setAnchor(0, 0.5);
    english->setHorizontalAlignment(TextAlign::Left);
    english->setPosition(96, 458);
    stage->addChild(english);
    chinese = Label::create("\xe5\x85\xb3\xe5\x8d\xa1 7", "default", 24);  // "关卡 7": level 7
    chinese->setColor(255, 214, 90);
    chinese->setAnchor(1, 0.5);
    chinese->setHorizontalAlignment(TextAlign::Right);
    chinese->setPosition(780, 458);
    stage->addChild(chinese);

    // Two rows of the formation: the upper row is covered (grey), the lower one open.
    const char* upper[] = {"card_1_13.png", "card_2_7.png", "card_3_12.png", "card_4_1.png"};
    const char* lower[] = {"card_2_11.png", "card_3_4.png", "card_1_10.png"};
    for (int i = 0; i < 4; ++i) {
      auto plate = Sprite::create("cards/plate_covered.png");
      plate->setAnchor(0, 1);
      plate->setScale(0.9);
      plate->setPosition(185 + 90 * i - 3.6, 420 + 3.6);
      stage->addChild(plate);
      auto c = card(upper[i], 185 + 90 * i, 420);
      c->setColor(128, 128, 128);
      stage->addChild(c);
      if (i == 1) covered = c;
    }
    for (int i = 0; i < 3; ++i) {
      auto plate = Sprite::create("cards/plate_open.png");
      plate->setAnchor(0, 1);
      plate->setScale(0.9);
      plate->setPosition(230 + 90 * i - 3.6, 373 + 3.6);
      stage->addChild(plate);
      auto c = card(lower[i], 230 + 90 * i, 373);
      stage->addChild(c);
      if (i == 2) open = c;
    }
    // The deck with its base, and a card leaving the board.
    auto base = Sprite::create("DeckBase.png");
    base->setAnchor(0, 1);
    base->setPosition(280, 136);
    stage->addChild(base);
    stage->addChild(card("card_back.png", 280, 136));
    stage->addChild(card("card_4_9.png", 370, 136));
    flying = card("card_2_1.png", 560, 150);
    flying->setAlpha(0.5);
    stage->addChild(flying);

    pop = BitmapLabel::create("+700", "scorefont.fnt");
    pop->setPosition(445, 300);
    stage->addChild(pop);

    // A round portrait: a card face seen through the coin-shaped symbol image.
    auto stencil = Sprite::create("A.png");
    stencil->setScale(1.8);
    portrait = ClippingNode::create(stencil);
    portrait->setAlphaThreshold(0);
    portrait->setPosition(44, 452);
    auto face = Sprite::create("cards/card_1_13.png");
    face->setPosition(0, 2);
    face->setScale(0.9);
    portrait->addChild(face);
    stage->addChild(portrait);

    // A strip of the world map's kind: only its view shows of the wider content.
    strip = ScrollView::create(Size{140, 80});
    strip->setPosition(620, 20);
    strip->setScrollContentSize(Size{400, 80});
    stripCard = Sprite::create("cards/card_3_1.png");
    stripCard->setAnchor(0, 0);
    stripCard->setPosition(100, -40);
    strip->container()->addChild(stripCard);
    stage->addChild(strip);
  }

  SurfacePtr render(int w = 800, int h = 480) const {
    std::string error;
    SurfacePtr s = renderToSurface(*stage, w, h, &error);
    EXPECT_TRUE(s) << error;
    return s;
  }
};

class SceneRendererTest : public test_support::OnBuildAssets {};

TEST_F(SceneRendererTest, DrawsImagesWithTintAndAlpha) {
  SampleScene scene;
  const SurfacePtr shot = scene.render();
  ASSERT_TRUE(shot);
  IMG_SavePNG(shot.get(), (std::string(BW_BUILD_DIR) + "/sample_scene.png").c_str());

  // The felt: green.
  const Px felt = at(shot, 700, 300);
  EXPECT_GT(felt.g, felt.r + 30);
  EXPECT_GT(felt.g, felt.b);
  // An open card's face is ivory; a covered card, tinted 128 grey, is half as bright.
  const Px face = at(shot, 370, 280);
  EXPECT_GT(std::min({face.r, face.g, face.b}), 215);
  const Px grey = at(shot, 305, 410);
  EXPECT_NEAR(grey.r, 126, 10);
  EXPECT_NEAR(grey.g, 125, 10);
  // The card at half opacity: half its face, half what lies below.
  scene.flying->setVisible(false);
  const SurfacePtr without = scene.render();
  const Px below = at(without, 570, 80), mixed = at(shot, 570, 80);
  EXPECT_NEAR(mixed.r, (252 + below.r) / 2, 14);
  EXPECT_NEAR(mixed.g, (249 + below.g) / 2, 14);
}

TEST_F(SceneRendererTest, DrawsTextInBothLanguagesAndTheBitmapFont) {
  SampleScene scene;
  const SurfacePtr shot = scene.render();
  ASSERT_TRUE(shot);
  // White English text on the bar, gold Chinese text.
  EXPECT_GT(near(shot, Rect{96, 446, 150, 24}, Px{255, 255, 255}, 40), 150);
  EXPECT_GT(near(shot, Rect{690, 446, 90, 26}, Px{255, 214, 90}, 50), 120);
  // Real Chinese glyphs, not the missing-glyph boxes: other characters draw other shapes.
  scene.chinese->setString("\xe5\x88\x86\xe6\x95\xb0 7");  // "分数 7"
  EXPECT_GT(differing(shot, scene.render(), Rect{690, 446, 90, 26}), 60);
  // The score pop is drawn from the bitmap font: gold and white letters with a dark edge.
  scene.pop->setVisible(false);
  EXPECT_GT(differing(shot, scene.render(), Rect{405, 285, 80, 30}), 250);
}

TEST_F(SceneRendererTest, ClipsByTheStencilImagesAlphaAndTheScrollView) {
  SampleScene scene;
  const SurfacePtr shot = scene.render();
  ASSERT_TRUE(shot);
  scene.portrait->setVisible(false);
  scene.strip->setVisible(false);
  const SurfacePtr bare = scene.render();
  // Inside the round stencil the card shows; in the corners of its box, outside the
  // circle, the scene behind is untouched.
  EXPECT_GT(distance(at(shot, 44, 452), at(bare, 44, 452)), 60);
  EXPECT_GT(differing(shot, bare, Rect{30, 438, 28, 28}), 600);
  for (Point corner : {Point{19, 427}, Point{69, 427}, Point{19, 477}, Point{69, 477}}) {
    EXPECT_LE(distance(at(shot, corner.x, corner.y), at(bare, corner.x, corner.y)), 2) << corner.x << "," << corner.y;
  }
  // The strip's card reaches below and to the right of the view; only the view shows it.
  EXPECT_GT(differing(shot, bare, Rect{720, 20, 40, 80}), 2500);
  EXPECT_EQ(differing(shot, bare, Rect{720, 0, 60, 20}, 2), 0);
  EXPECT_EQ(differing(shot, bare, Rect{760, 20, 40, 80}, 2), 0);
}

TEST_F(SceneRendererTest, FramesDrawnInPartsMatchFramesDrawnWhole) {
  // One renderer kept from frame to frame draws only what changed; after each change its
  // picture must be the picture of a renderer that draws everything.
  SampleScene scene;
  SoftwareTarget kept(800, 480);
  SDL_Renderer* software = kept.renderer;
  ASSERT_NE(software, nullptr) << SDL_GetError();
  {
    Resources resources(software);
    SceneRenderer renderer(software, resources);
    const Viewport viewport = Viewport::fit(800, 480);
    auto frame = [&] {
      renderer.renderFrame(*scene.stage, viewport);
      SDL_RenderPresent(software);
    };
    frame();
    auto added = card("card_4_4.png", 600, 330);
    const struct {
      const char* change;
      std::function<void()> apply;
      bool small;  // touches a small part of the screen
    } steps[] = {
        {"a card moves", [&] { scene.flying->setPosition(520, 190); }, true},
        {"text changes", [&] { scene.english->setString("Score 99"); }, true},
        {"a covered card opens", [&] { scene.covered->setColor(255, 255, 255); }, true},
        {"a card fades", [&] { scene.open->setAlpha(0.3); }, true},
        {"a card is hidden", [&] { scene.covered->setVisible(false); }, true},
        {"the bitmap text goes", [&] { scene.pop->removeFromParent(); }, true},
        {"a card is added", [&] { scene.stage->addChild(added); }, true},
        {"a card goes below the others", [&] { added->setZOrder(-1); }, true},
        {"a card swells", [&] { scene.open->setScale(1.2); }, true},
        {"the portrait moves", [&] { scene.portrait->setPosition(60, 430); }, true},
        {"the strip scrolls", [&] { scene.stripCard->setPosition(40, -40); }, true},
        {"nothing", [] {}, true},
    };
    for (const auto& step : steps) {
      step.apply();
      frame();
      // Once more: a size drawn in two frames running gets its own texture.
      frame();
      SurfacePtr whole = scene.render();
      // A tint drawn as SDL's colour mod (a single frame) and one made into a texture (kept
      // frames) round a unit or two apart; nothing else may differ.
      const Difference d = differenceOf(kept.get(), whole.get(), 2);
      EXPECT_LE(d.largest, 2) << step.change << ": pixels differ in " << d.where.x << "," << d.where.y << " "
                              << d.where.w << "x" << d.where.h;
      long drawn = 0;
      for (const SDL_Rect& r : renderer.drawnAreas()) drawn += static_cast<long>(r.w) * r.h;
      if (step.small) {
        EXPECT_LT(drawn, 800L * 480 / 2) << step.change;
      }
    }
  }
}

// A map of the world map's kind scrolling on the software renderer, whose frames move the
// pixels already drawn in the view: each must show what a frame drawn whole shows,
// wherever the content lies (scaled, flipped, cut by the view's edge, in a clipping node,
// changing while it scrolls), whatever lies over the view (a translucent HUD, a label, a
// button) or under it (a card seen where the content leaves a gap), at any offset,
// fractional ones too, in either direction and at any window size.
TEST_F(SceneRendererTest, AScrollMovesThePixelsDrawnAndShowsWhatAWholeFrameShows) {
  auto stage = std::make_shared<Stage>();
  stage->addChild(card("card_2_5.png", 700, 300));  // under the view
  auto view = ScrollView::create(Size{800, 380});
  view->setPosition(0, 40);
  view->setDirection(ScrollDirection::Both);
  view->setScrollContentSize(Size{3000, 700});
  stage->addChild(view);
  const NodePtr& content = view->container();
  auto add = [&](const NodePtr& node, double x, double y) {
    node->setPosition(x, y);
    content->addChild(node);
    return node;
  };
  // The sky over the first 2000 points only: beyond it the card under the view shows.
  auto sky = Sprite::create("map/meadow/sky.png");
  sky->setAnchor(0, 0);
  sky->setScale(2000 / sky->contentSize().width, 420 / sky->contentSize().height);
  add(sky, 0, 0);
  for (int i = 0; i < 12; ++i) add(Sprite::create("map/cloud.png"), 60.37 + 230.5 * i, 300 + 13.3 * (i % 4));
  for (int i = 0; i < 10; ++i) {
    auto c = card(i % 2 ? "card_1_7.png" : "card_3_12.png", 40.25 + 290 * i, 220 + 31.7 * (i % 3));
    content->addChild(c);
  }
  auto tree = Sprite::create("map/meadow/tree.png");
  tree->setScale(-1.3, 1.3);  // flipped and scaled
  add(tree, 520.6, 160);
  auto number = BitmapLabel::create("123", "scorefont.fnt");
  number->setScale(0.7);
  add(number, 333.3, 120);
  auto caption = Label::create("Episode 2", "bold", 19);
  add(caption, 1210.45, 80);
  auto veil = ColorLayer::create(Color3{20, 60, 200}, 90, 140, 60);
  add(veil, 900.5, 40);
  auto stencil = Sprite::create("A.png");
  stencil->setScale(1.8);
  auto portrait = ClippingNode::create(stencil);
  portrait->setAlphaThreshold(0);
  portrait->addChild(Sprite::create("cards/card_1_13.png"));
  add(portrait, 1500, 200);
  auto mover = card("card_4_4.png", 100, 200);
  content->addChild(mover);
  // Over the view: a translucent band across its top, a shade, a label and a button.
  auto band = ColorLayer::create(Color3{8, 24, 20}, 170, 800, 60);
  band->setPosition(0, 380);
  stage->addChild(band);
  auto shade = Sprite::create("map/hud_shade.png");
  shade->setAnchor(0, 1);
  shade->setScale(100, 1);
  shade->setPosition(0, 480);
  stage->addChild(shade);
  auto score = Label::create("Score 12450", "bold", 22);
  score->setPosition(400, 400);
  stage->addChild(score);
  auto button = Button::create("map/btn_settings.png");
  button->setPosition(40, 60);
  stage->addChild(button);

  const struct {
    Point offset;
    std::function<void()> alsoChange;
  } steps[] = {
      {{-0.37, 0}, {}},
      {{-3.9, 0}, {}},
      {{-17.25, 0}, [&] { mover->setPosition(130, 210); }},
      {{-17.25, -5.5}, {}},
      {{-40, -5.5}, [&] { number->setString("124"); }},
      {{-39.6, -5.5}, {}},
      {{-41.1, -61.3}, [&] { caption->setVisible(false); }},
      {{-300, -61.3}, [&] { caption->setVisible(true); }},
      {{-331.2, -61.3}, {}},  // the scaled number across the view's left edge
      {{-334.9, -60}, {}},
      {{-505, 0}, {}},  // the flipped tree across it
      {{-512.3, 0}, {}},
      {{-519.8, 0}, {}},
      {{-1450.7, 0}, {}},
      {{-1610.2, 0}, [&] { portrait->setPosition(1520, 210); }},
      {{-1700, 0}, {}},
      {{-1702.5, -20}, [&] { score->setString("Score 99"); }},
      {{-1703, -20}, [&] { score->setPosition(400, 424); }},  // across the view's top
      {{-1708.6, -20}, [&] { score->setPosition(300, 400); }},
      {{-1650, -20}, {}},
      {{-1649, -19}, {}},
  };
  for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1000, 700}, std::pair{1920, 1080}}) {
    view->setContentOffset({0, 0});
    // One renderer moves what it drew; the other draws every frame whole.
    SoftwareTarget kept(w, h);
    SoftwareTarget whole(w, h);
    SDL_Renderer* software = kept.renderer;
    SDL_Renderer* reference = whole.renderer;
    ASSERT_NE(software, nullptr) << SDL_GetError();
    ASSERT_NE(reference, nullptr) << SDL_GetError();
    {
      Resources resources(software), referenceResources(reference);
      SceneRenderer renderer(software, resources, kept.get()), wholeRenderer(reference, referenceResources);
      const Viewport viewport = Viewport::fit(w, h);
      auto frame = [&] {
        renderer.renderFrame(*stage, viewport);
        SDL_RenderPresent(software);
        wholeRenderer.invalidate();
        wholeRenderer.renderFrame(*stage, viewport);
        SDL_RenderPresent(reference);
      };
      frame();
      frame();
      // The content's origin in whole pixels: a step moves pixels when it moves that, by
      // less than the view.
      auto origin = [&](Point offset) {
        return SDL_Point{static_cast<int>(std::lround(viewport.x + offset.x * viewport.scale)),
                         static_cast<int>(std::lround(viewport.y + (440 - offset.y) * viewport.scale))};
      };
      SDL_Point was = origin({0, 0});
      for (const auto& step : steps) {
        view->setContentOffset(step.offset);
        if (step.alsoChange) step.alsoChange();
        frame();
        const SDL_Point now = origin(step.offset);
        const bool moves = (now.x != was.x || now.y != was.y) && std::abs(now.x - was.x) < 800 * viewport.scale &&
                           std::abs(now.y - was.y) < 380 * viewport.scale;
        was = now;
        const SDL_Rect m = renderer.movedArea();
        EXPECT_EQ(m.w > 0 && m.h > 0, moves) << w << "x" << h << ", offset " << step.offset.x << "," << step.offset.y;
        if (m.w > 0 && m.h > 0) {
          long drawn = 0;
          for (const SDL_Rect& r : renderer.redrawnAreas()) drawn += static_cast<long>(r.w) * r.h;
          EXPECT_LT(drawn, static_cast<long>(w) * h / 2) << w << "x" << h << ", offset " << step.offset.x << ","
                                                         << step.offset.y << ": the move leaves most of it drawn";
        }
        const Difference d = differenceOf(kept.get(), whole.get(), 0);
        EXPECT_EQ(d.largest, 0) << w << "x" << h << ", offset " << step.offset.x << "," << step.offset.y
                                << ": pixels differ in " << d.where.x << "," << d.where.y << " " << d.where.w << "x"
                                << d.where.h;
      }
    }
  }
}

// An image at an opacity below full is blended straight into the window's surface: the
// same pixels as SDL's own copy at that opacity, below what is drawn after it and above
// what is drawn before, whole frames and frames drawn in parts alike.
TEST_F(SceneRendererTest, AnImageAtAnOpacityIsBlendedAsSdlBlendsIt) {
  auto stage = std::make_shared<Stage>();
  stage->addChild(ColorLayer::create(Color3{30, 90, 160}, 255, 800, 480));
  auto below = Sprite::create("cards/card_1_1.png");
  below->setPosition(380, 240);
  auto glow = Sprite::create("map/chest_glow.png");
  glow->setPosition(400, 250);
  auto above = Sprite::create("cards/card_2_2.png");
  above->setPosition(440, 260);
  for (const auto& node : {below, glow, above}) stage->addChild(node);
  for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1920, 1080}}) {
    SoftwareTarget kept(w, h, SDL_PIXELFORMAT_RGB888);
    SoftwareTarget whole(w, h, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* software = kept.renderer;
    SDL_Renderer* reference = whole.renderer;
    ASSERT_NE(software, nullptr) << SDL_GetError();
    ASSERT_NE(reference, nullptr) << SDL_GetError();
    {
      // Given its target's pixels, the renderer blends into them; without, SDL copies.
      Resources resources(software), referenceResources(reference);
      SceneRenderer renderer(software, resources, kept.get()), sdlRenderer(reference, referenceResources);
      const Viewport viewport = Viewport::fit(w, h);
      struct Step {
        double glowAlpha, belowAlpha;
        double glowX;
      };
      for (const Step& step : {Step{0.6, 1, 400}, Step{0.6, 1, 400}, Step{0.75, 1, 400}, Step{0.3, 0.5, 400},
                               Step{0.9, 0.5, 423}, Step{1, 1, 423}}) {
        glow->setAlpha(step.glowAlpha);
        below->setAlpha(step.belowAlpha);
        glow->setPosition(step.glowX, 250);
        renderer.renderFrame(*stage, viewport);
        SDL_RenderPresent(software);
        sdlRenderer.invalidate();
        sdlRenderer.renderFrame(*stage, viewport);
        SDL_RenderPresent(reference);
        const Difference d = differenceOf(kept.get(), whole.get(), 0);
        EXPECT_EQ(d.largest, 0) << w << "x" << h << ", glow at " << step.glowAlpha << ": pixels differ in " << d.where.x
                                << "," << d.where.y << " " << d.where.w << "x" << d.where.h;
      }
    }
  }
}

// A panel popping in is drawn at a new size every frame, from scale 0 to 1; the loop
// draws only when the scene changes, so the pop-in's last frame is what stays on screen.
// Each frame is drawn from a texture at least as large as it (never a small early one
// stretched up), the renderer says the frame at rest is not settled yet, and the frame
// drawn after it (the same size again) equals a fresh render; at the second opening the
// texture of the size at rest is there already, so its last frame is settled at once.
TEST_F(SceneRendererTest, APanelPoppingInRestsOnATextureMadeForItsSizeAtRest) {
  auto stage = std::make_shared<Stage>();
  auto table = Sprite::create("bg_table.png");
  table->setPosition(400, 240);
  stage->addChild(table);
  auto panel = Sprite::create("dialog/pause_panel.png");
  panel->setPosition(400, 240);
  stage->addChild(panel);
  for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1200, 720}, std::pair{1920, 1080}}) {
    SoftwareTarget window(w, h);
    SDL_Renderer* software = window.renderer;
    ASSERT_NE(software, nullptr) << SDL_GetError();
    {
      Resources resources(software);
      SceneRenderer renderer(software, resources);
      const Viewport viewport = Viewport::fit(w, h);
      auto frame = [&] {
        renderer.renderFrame(*stage, viewport);
        SDL_RenderPresent(software);
      };
      for (int opening = 1; opening <= 2; ++opening) {
        for (int step = 1; step <= 10; ++step) {
          panel->setScale(step / 10.0);
          frame();
        }
        if (opening == 1) {
          EXPECT_FALSE(renderer.settled()) << w << "x" << h << ": the size at rest was first drawn in this frame";
          const Difference stretched = differenceOf(window.get(), renderToSurface(*stage, w, h).get(), 2);
          EXPECT_LE(stretched.largest, 40) << w << "x" << h << ": drawn from a texture smaller than the panel";
          frame();
        }
        EXPECT_TRUE(renderer.settled()) << w << "x" << h << ", opening " << opening;
        const Difference d = differenceOf(window.get(), renderToSurface(*stage, w, h).get(), 2);
        EXPECT_LE(d.largest, 2) << w << "x" << h << ", opening " << opening << ": pixels differ in " << d.where.x
                                << "," << d.where.y << " " << d.where.w << "x" << d.where.h;
        panel->setScale(0);
        frame();
      }
    }
  }
}

// Files are decoded straight into the textures' layout (red and blue swapped by hand, not
// by SDL's conversion): the same pixels as SDL's conversion gives, every channel in place.
TEST_F(SceneRendererTest, DecodedImagesHoldTheFilesPixelsInTheTexturesLayout) {
  for (const char* name : {"intro_bg.png", "cards/card_1_1.png", "btn_start.png"}) {
    SurfacePtr decoded(ImageDecoder::decode(name, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(decoded) << name;
    ASSERT_EQ(decoded->format->format, SDL_PIXELFORMAT_ARGB8888) << name;
    SurfacePtr rgba(ImageDecoder::decode(name, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(rgba) << name;
    SurfacePtr reference(SDL_ConvertSurfaceFormat(rgba.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_TRUE(reference) << name;
    ASSERT_EQ(decoded->w, reference->w);
    ASSERT_EQ(decoded->h, reference->h);
    long differing = 0;
    for (int y = 0; y < decoded->h; ++y)
      differing += std::memcmp(static_cast<const Uint8*>(decoded->pixels) + y * decoded->pitch,
                               static_cast<const Uint8*>(reference->pixels) + y * reference->pitch,
                               static_cast<std::size_t>(decoded->w) * 4) != 0;
    EXPECT_EQ(differing, 0) << name << ": rows that differ";
    SDL_BlendMode mode{};
    SDL_GetSurfaceBlendMode(decoded.get(), &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND) << name;
  }
}

// The first screen's images are scaled on the decoding threads to the size the window
// draws them at: the same pixels as a scale of the file made when drawing.
TEST_F(SceneRendererTest, AnImageScaledWhileDecodedIsTheFileScaledAsWhenDrawn) {
  ImageDecoder decoder;
  decoder.start({"intro_bg.png", "btn_start.png"}, 0.5);
  for (const char* name : {"intro_bg.png", "btn_start.png"}) {
    SDL_Surface* scaledRaw = nullptr;
    SurfacePtr file(decoder.take(name, &scaledRaw));
    SurfacePtr scaled(scaledRaw);
    ASSERT_TRUE(file) << name;
    ASSERT_TRUE(scaled) << name;
    EXPECT_EQ(scaled->w, static_cast<int>(std::lround(file->w * 0.5))) << name;
    EXPECT_EQ(scaled->h, static_cast<int>(std::lround(file->h * 0.5))) << name;
    SurfacePtr reference(SDL_CreateRGBSurfaceWithFormat(0, scaled->w, scaled->h, 32, file->format->format));
    ASSERT_EQ(SDL_SoftStretchLinear(file.get(), nullptr, reference.get(), nullptr), 0);
    EXPECT_EQ(differenceOf(scaled.get(), reference.get(), 0).largest, 0) << name;
  }
  EXPECT_EQ(decoder.take("intro_bg.png"), nullptr) << "taken once";
}

TEST_F(SceneRendererTest, ImagesAreSharedKeptAtTheirDrawnSizeAndLetGoWhenNoNodeHoldsThem) {
  auto stage = std::make_shared<Stage>();
  auto a = Sprite::create("cards/card_1_1.png");
  auto b = Sprite::create("cards/card_1_1.png");
  auto other = Sprite::create("cards/card_2_2.png");
  a->setPosition(200, 240);
  b->setPosition(400, 240);
  other->setPosition(600, 240);
  for (const auto& s : {a, b, other}) stage->addChild(s);
  SoftwareTarget target(800, 480);
  SDL_Renderer* software = target.renderer;
  ASSERT_NE(software, nullptr) << SDL_GetError();
  {
    Resources resources(software);
    SceneRenderer renderer(software, resources);
    const Viewport viewport = Viewport::fit(800, 480);
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        stage->setPosition(0, i % 2);  // a change, so every frame draws
        renderer.renderFrame(*stage, viewport);
      }
    };
    frames(2);
    EXPECT_EQ(resources.residentImages(), 2u) << "two sprites of one image share it";
    // At 800x480 an 82x140-point card is drawn at 82x140 pixels: half its file's size.
    EXPECT_EQ(resources.residentBytes(), 2u * 82 * 140 * 4);

    // A hidden node still holds its image; a removed and released one does not.
    other->setVisible(false);
    frames(200);
    EXPECT_EQ(resources.residentImages(), 2u);
    other->removeFromParent();
    other.reset();
    frames(200);
    EXPECT_EQ(resources.residentImages(), 1u);

    // A size no longer drawn goes; the one drawn stays.
    a->setScale(2);
    b->setScale(2);
    frames(3);
    EXPECT_EQ(resources.residentBytes(), 82u * 140 * 4 + 164u * 280 * 4);
    frames(200);
    EXPECT_EQ(resources.residentBytes(), 164u * 280 * 4);
  }
}

// The renderer keeps a ref for each image and text it lists, so a frame at rest looks up
// no name. A ref must follow its name, survive what it resolved being let go, and be
// resolved again when the file sizes read before may no longer hold.
TEST_F(SceneRendererTest, RefsKeptFromFrameToFrameFollowTheirNameAndWhatGoes) {
  SoftwareTarget target(800, 480);
  ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
  Resources resources(target.renderer);
  Resources::ImageRef ref;
  const std::string one = "cards/card_1_1.png", two = "cards/card_2_2.png";
  // As a frame asks: the files it needs are decoded all at once, then it asks again.
  auto through = [&](const std::string& name, std::uint64_t serial = 0) {
    const Image* image = resources.imageAt(ref, name, serial, 82, 140);
    return image || !resources.decodeAsked() ? image : resources.imageAt(ref, name, serial, 82, 140);
  };
  resources.beginFrame();
  const Image* first = through(one);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, resources.imageAt(one, 82, 140));
  EXPECT_EQ(ref.nameHash(), std::hash<std::string_view>{}(one));
  // The node's image replaced: the same ref gives the other image, not the one it held.
  const Image* second = through(two);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second, resources.imageAt(two, 82, 140));
  EXPECT_EQ(ref.nameHash(), std::hash<std::string_view>{}(two));
  // Let go (no node holds it and it is not drawn): the ref resolves anew, and what it gives
  // is a live texture of that image (the sanitizer build sees any use of the old one).
  for (int i = 0; i < 200; ++i) resources.endFrame();
  ASSERT_EQ(resources.residentImages(), 0u);
  resources.beginFrame();
  const Image* again = through(two);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->width, 82);
  EXPECT_EQ(again, resources.imageAt(two, 82, 140));
  EXPECT_EQ(resources.residentImages(), 1u);
  // With the names' serials (a node's held image): the serial the ref was resolved for
  // holds, another one's name is looked at.
  const display::HeldImage heldOne(one), heldTwo(two);
  EXPECT_EQ(through(two, heldTwo.serial()), again);
  EXPECT_EQ(through(two, heldTwo.serial()), again);
  const Image* byOne = through(one, heldOne.serial());
  ASSERT_NE(byOne, nullptr);
  EXPECT_EQ(byOne, resources.imageAt(one, 82, 140));
  EXPECT_EQ(through(two, heldTwo.serial()), again);

  // Texts the same way: another text through one ref, the text let go, the language changed.
  Resources::TextRef text;
  const TextImage* hello = resources.text(text, {"Hello", "default", 20});
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(hello, resources.text({"Hello", "default", 20}));
  const TextImage* longer = resources.text(text, {"Hello there", "default", 20});
  ASSERT_NE(longer, nullptr);
  EXPECT_GT(longer->width, hello->width);
  EXPECT_EQ(longer, resources.text({"Hello there", "default", 20}));
  EXPECT_NE(resources.text(text, {"Hello there", "default", 30}), longer);
  for (int i = 0; i < 200; ++i) resources.endFrame();
  const TextImage* back = resources.text(text, {"Hello there", "default", 20});
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back, resources.text({"Hello there", "default", 20}));
}

// File sizes read before move their generation on when they may no longer hold, so what
// was read from them (a ref's size of its image's file) is read again.
TEST(ImageSizes, MoveTheirGenerationOnWhenForgottenOrTheRootChanges) {
  const std::filesystem::path previous = assets::root();
  const std::uint64_t start = display::imageSizesGeneration();
  EXPECT_EQ(display::imageSizesGeneration(), start) << "nothing changed";
  display::forgetImageSizes();
  const std::uint64_t forgotten = display::imageSizesGeneration();
  EXPECT_NE(forgotten, start);
  {
    bw::testing::TempAssets other;  // another root
    other.image("a.png", 10, 10);
    EXPECT_NE(display::imageSizesGeneration(), forgotten);
    EXPECT_EQ(display::imageSize("a.png")->width, 10);
  }
  EXPECT_EQ(assets::root(), previous);
}

// The map hides the episodes far from the view but keeps their nodes. Their textures go
// once the textures take more than a screen's bytes; an image near the screen but not on
// it (an episode about to scroll in) gets its texture made without a frame waiting for it.
TEST_F(SceneRendererTest, HeldImagesNotDrawnGoOverTheBudgetAndImagesNearTheScreenAreMadeReady) {
  auto stage = std::make_shared<Stage>();
  auto far = std::make_shared<Node>();
  auto near = std::make_shared<Node>();
  stage->addChild(far);
  stage->addChild(near);
  // 26 cards each: 26 x 82 x 140 x 4 bytes is 1.19 MB, under a screen of 800x480 (1.54 MB);
  // both sets together are over it.
  for (int i = 0; i < 26; ++i) {
    const std::string name = "cards/card_" + std::to_string(1 + i / 13) + "_" + std::to_string(1 + i % 13) + ".png";
    auto a = Sprite::create(name);
    a->setPosition(60 + 25 * i, 240);
    far->addChild(a);
    auto b = Sprite::create("cards/card_" + std::to_string(3 + i / 13) + "_" + std::to_string(1 + i % 13) + ".png");
    b->setPosition(60 + 25 * i, 240);
    near->addChild(b);
  }
  near->setVisible(false);
  constexpr std::size_t kCard = 82u * 140 * 4, kScreen = 800u * 480 * 4;
  SoftwareTarget target(800, 480);
  SDL_Renderer* software = target.renderer;
  ASSERT_NE(software, nullptr) << SDL_GetError();
  {
    Resources resources(software);
    SceneRenderer renderer(software, resources);
    const Viewport viewport = Viewport::fit(800, 480);
    int moved = 0;
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        stage->setPosition(0, ++moved % 2);  // a change, so every frame draws
        renderer.renderFrame(*stage, viewport);
        SDL_RenderPresent(software);
      }
    };
    frames(2);
    EXPECT_EQ(resources.residentBytes(), 26 * kCard) << "the shown set is drawn, the hidden one not loaded";
    // Both sets shown: over the budget, but everything is drawn, so nothing goes.
    near->setVisible(true);
    frames(100);
    EXPECT_EQ(resources.residentBytes(), 52 * kCard);
    // One set hidden: its textures go after a while, as nodes still hold them, until the
    // textures are back within a screen's bytes (the least recently drawn first).
    far->setVisible(false);
    frames(2);
    EXPECT_EQ(resources.residentBytes(), 52 * kCard) << "not at once: it may come back";
    frames(100);
    const std::size_t kept = resources.residentBytes();
    EXPECT_LE(kept, kScreen);
    EXPECT_GT(kept, kScreen - kCard);
    // Within the budget held images stay however long they are not drawn.
    near->setVisible(false);
    frames(200);
    EXPECT_EQ(resources.residentBytes(), kept);

    // The other set gone, the first shown just off the screen's left edge: its textures
    // are made ready without being drawn, and it scrolls in drawn from them at once.
    near->removeFromParent();
    near.reset();
    far->setPosition(-1000, 0);
    far->setVisible(true);
    for (int i = 0; i < 1000 && resources.residentBytes() != 26 * kCard; ++i) {
      frames(1);
      SDL_Delay(2);  // the files are decoded on other threads
    }
    EXPECT_EQ(resources.residentBytes(), 26 * kCard);
    EXPECT_EQ(resources.residentImages(), 26u);
    far->setPosition(0, 0);
    frames(1);
    EXPECT_TRUE(renderer.settled()) << "every card drawn one to one from its texture";
    std::string error;
    const SurfacePtr whole = renderToSurface(*stage, 800, 480, &error);
    ASSERT_TRUE(whole) << error;
    EXPECT_LE(differenceOf(target.get(), whole.get(), 2).largest, 2) << "the cards are drawn in the first frame in";
  }
}

// The map's sky is a gradient four points wide stretched over a whole episode. At
// 1920x1080 a copy at the drawn size would take 13 MB: it is held as a tile of
// Resources::kTile pixels wide laid side by side, and looks the same as the stretch, drawn whole or in parts.
TEST_F(SceneRendererTest, AGradientStretchedFarBeyondItsArtIsATileLaidSideBySide) {
  auto stage = std::make_shared<Stage>();
  auto sky = Sprite::create("map/meadow/sky.png");
  const Size art = sky->contentSize();
  ASSERT_LT(art.width, 10) << "the sky is a narrow gradient";
  sky->setAnchor(0, 0);
  sky->setScale(1136 / art.width, 1);
  stage->addChild(sky);
  auto marker = Sprite::create("cards/card_1_1.png");
  marker->setPosition(300, 300);
  stage->addChild(marker);
  constexpr int kW = 1920, kH = 1080;
  SoftwareTarget kept(kW, kH);
  SDL_Renderer* software = kept.renderer;
  ASSERT_NE(software, nullptr) << SDL_GetError();
  {
    Resources resources(software);
    SceneRenderer renderer(software, resources);
    const Viewport viewport = Viewport::fit(kW, kH);
    auto frame = [&] {
      renderer.renderFrame(*stage, viewport);
      SDL_RenderPresent(software);
    };
    frame();
    frame();
    const double px = viewport.scale;
    const std::size_t skyHeight = static_cast<std::size_t>(std::lround(art.height * px));
    EXPECT_LE(resources.residentBytes(), Resources::kTile * skyHeight * 4 + 2u * 200 * 320 * 4)
        << "a tile of the sky, not a copy 1800 pixels wide (and the card)";
    // Each row of the sky one colour across the screen, and a gradient from top to bottom.
    auto at = [&](SDL_Surface* surface, double x, double y) {
      return pixel(surface, static_cast<int>(viewport.x + x * px), static_cast<int>(viewport.y + (480 - y) * px));
    };
    for (double y : {20.0, 150.0, 400.0, 470.0}) {
      EXPECT_LT(distance(at(kept.get(), 20, y), at(kept.get(), 780, y)), 3) << "row " << y;
      EXPECT_LT(distance(at(kept.get(), 20, y), at(kept.get(), 410, y)), 3) << "row " << y << ", across a tile's edge";
    }
    EXPECT_GT(distance(at(kept.get(), 20, 470), at(kept.get(), 20, 100)), 10) << "a gradient";
    // Drawn in parts (the card moves over it) as drawn whole.
    marker->setPosition(520, 200);
    frame();
    frame();
    std::string error;
    SurfacePtr whole = renderToSurface(*stage, kW, kH, &error);
    ASSERT_TRUE(whole) << error;
    const Difference d = differenceOf(kept.get(), whole.get(), 2);
    EXPECT_LE(d.largest, 2) << "pixels differ in " << d.where.x << "," << d.where.y << " " << d.where.w << "x" << d.where.h;
    long drawn = 0;
    for (const SDL_Rect& r : renderer.drawnAreas()) drawn += static_cast<long>(r.w) * r.h;
    EXPECT_LT(drawn, static_cast<long>(kW) * kH / 4) << "only around the card";
  }
}

// A disabled button without an image of its own for that state is drawn in the grey of a
// covered card, and so is everything it holds (the map's coin "+", a caption), however
// deep and whether or not its children cascade colour; one with a disabled image shows
// that image as it is.
TEST_F(SceneRendererTest, ADisabledButtonIsGreyedWithEverythingItHolds) {
  auto stage = std::make_shared<Stage>();
  auto button = Button::create("btn_ok.png");
  button->setPosition(200, 240);
  auto icon = Sprite::create("cards/card_2_1.png");
  icon->setScale(0.5);
  auto inner = Node::create();
  inner->addChild(icon);
  button->addChild(inner);
  stage->addChild(button);
  auto locked = Button::create("map/level_open.png", "", "map/level_locked.png");
  locked->setPosition(600, 240);
  stage->addChild(locked);
  const Point buttonAt = button->nodeToWorld().apply(Point{button->contentSize().width / 2, 6});
  const Point iconAt = icon->nodeToWorld().apply(Point{icon->contentSize().width / 2, icon->contentSize().height / 2});
  auto render = [&] {
    std::string error;
    SurfacePtr shot = renderToSurface(*stage, 800, 480, &error);
    EXPECT_TRUE(shot) << error;
    return shot;
  };
  const SurfacePtr enabled = render();
  button->setEnabled(false);
  locked->setEnabled(false);
  const SurfacePtr disabled = render();
  for (const Point p : {buttonAt, iconAt}) {
    const Px on = at(enabled, p.x, p.y), off = at(disabled, p.x, p.y);
    EXPECT_NEAR(off.r, on.r * 128 / 255, 3) << p.x << "," << p.y;
    EXPECT_NEAR(off.g, on.g * 128 / 255, 3) << p.x << "," << p.y;
    EXPECT_NEAR(off.b, on.b * 128 / 255, 3) << p.x << "," << p.y;
  }
  // The locked level button shows its own image, not greyed on top.
  const SurfacePtr lockedAlone = [&] {
    auto other = std::make_shared<Stage>();
    auto image = Sprite::create("map/level_locked.png");
    image->setPosition(600, 240);
    other->addChild(image);
    return renderToSurface(*other, 800, 480);
  }();
  EXPECT_EQ(differing(disabled, lockedAlone, Rect{570, 210, 60, 60}, 2), 0);
}

TEST_F(SceneRendererTest, LetterBoxesIntoAnyOutputSize) {
  SampleScene scene;
  const SurfacePtr wide = scene.render(1000, 700);  // scale 1.25, bars of 50 pixels
  ASSERT_TRUE(wide);
  IMG_SavePNG(wide.get(), (std::string(BW_BUILD_DIR) + "/sample_scene_1000x700.png").c_str());
  for (int x : {0, 500, 999}) {
    const Px top = pixel(wide.get(), x, 10), bottom = pixel(wide.get(), x, 690);
    EXPECT_EQ(top.r + top.g + top.b, 0);
    EXPECT_EQ(bottom.r + bottom.g + bottom.b, 0);
  }
  // The open card's face sits where its design position says, scaled.
  const Px face = pixel(wide.get(), static_cast<int>(370 * 1.25), static_cast<int>(50 + (480 - 280) * 1.25));
  EXPECT_GT(std::min({face.r, face.g, face.b}), 215);
}

TEST_F(SceneRendererTest, AMissingImageIsReportedAndTheRestIsDrawn) {
  SampleScene scene;
  auto ghost = std::make_shared<Sprite>();
  ghost->setContentSize(100, 100);
  scene.stage->addChild(ghost);
  scene.stage->addChild(Sprite::create("no_such_image.png"));
  const SurfacePtr shot = scene.render();
  ASSERT_TRUE(shot);
  EXPECT_GT(std::min({at(shot, 370, 280).r, at(shot, 370, 280).g}), 215);
}

// An image file's header is read before anything is decoded: a small file that claims a
// size whose pixels would take gigabytes, or a file that is no PNG, is refused with a line
// naming it, and the rest of the screen is drawn.
TEST_F(SceneRendererTest, AnImageBeyondTheSizeBoundOrNoPngIsRefusedBeforeItIsDecoded) {
  testing::TempAssets files;
  files.image("huge.png", 10000, 10000);  // 20000 x 20000 pixels in a header of 33 bytes
  files.image("wide.png", 4097, 1);       // 8194 pixels wide
  files.image("edge.png", 4096, 1);       // 8192: just within
  files.write("images/fake.png", "GIF89a not a PNG at all, though named as one");
  struct Case {
    const char* name;
    std::string line;  // "" when it is not refused
  };
  const Case cases[] = {
      {"huge.png", " is 20000x20000 pixels, beyond 8192 on a side; it is not loaded"},
      {"wide.png", " is 8194x2 pixels, beyond 8192 on a side; it is not loaded"},
      {"fake.png", " is not a PNG file; it is not loaded"},
      {"edge.png", ""},
  };
  for (const Case& c : cases) {
    const std::string file = (files.root() / "images" / c.name).string();
    EXPECT_EQ(ImageDecoder::refusal(c.name), c.line.empty() ? "" : "image " + file + c.line) << c.name;
    if (!c.line.empty()) {
      EXPECT_EQ(ImageDecoder::decode(c.name), nullptr) << c.name;
    }
  }
  auto stage = std::make_shared<Stage>();
  auto backdrop = ColorLayer::create(Color3{200, 40, 40}, 255, 800, 480);
  stage->addChild(backdrop);
  stage->addChild(Sprite::create("huge.png"));
  console::Capture capture;
  const SurfacePtr shot = renderToSurface(*stage);
  ASSERT_TRUE(shot);
  EXPECT_TRUE(capture.containsSubstring("huge.png is 20000x20000 pixels, beyond 8192 on a side; it is not loaded"));
  EXPECT_EQ(at(shot, 400, 240).r, 200) << "the rest is drawn";
}

// Nodes placed, sized or scaled far beyond the screen (a tween or a layout can put them
// anywhere) are drawn, or left out, without overflowing a pixel conversion.
TEST_F(SceneRendererTest, NodesFarOffTheScreenDrawWithoutOverflow) {
  SampleScene scene;
  struct Case {
    double x, scale, width;
  };
  const Case cases[] = {{4e12, 1, 10}, {-4e12, 1, 10}, {10, 1e30, 10}, {10, 1, 1e12}, {std::nan(""), 1, 10}};
  for (const Case& c : cases) {
    auto view = ScrollView::create(Size{c.width, 10});
    view->setPosition(c.x, 10);
    view->setScale(c.scale);
    view->container()->addChild(Sprite::create("cards/card_3_1.png"));
    auto label = Label::create("far", "default", 20);
    label->setDimensions(c.width, 30);
    label->setPosition(c.x, 200);
    label->setScale(c.scale);
    scene.stage->addChild(view);
    scene.stage->addChild(label);
    EXPECT_TRUE(scene.render(80, 48)) << c.x << " " << c.scale << " " << c.width;
    view->removeFromParent();
    label->removeFromParent();
  }
}

}  // namespace
}  // namespace bw::sdl

namespace bw::sdl {
namespace {

TEST(ScreenshotProgram, WritesThePngWithoutADisplayOrSaysWhyItCannot) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bw_shot_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string store = " --store " + (dir / "saved.db").string();
  // No DISPLAY at all: the software renderer needs none.
  const auto run = test_support::runShell("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(BW_BINARY) +
                                          " --headless --frames 3 --screenshot " + (dir / "shot.png").string() +
                                          store);
  EXPECT_EQ(run.status, 0) << run.output;
  SDL_Surface* shot = IMG_Load((dir / "shot.png").string().c_str());
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  EXPECT_EQ(shot->w, 800);
  EXPECT_EQ(shot->h, 480);
  SDL_FreeSurface(shot);

  const auto bad = test_support::runProgram("--headless --frames 1 --screenshot " +
                                            (dir / "no_such_folder" / "shot.png").string() + store);
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("cannot write"), std::string::npos) << bad.output;
  // A full disk: once a 0-byte file and success.
  const auto full = test_support::runProgram("--headless --frames 1 --screenshot /dev/full" + store);
  EXPECT_EQ(full.status, 1) << full.output;
  EXPECT_NE(full.output.find("cannot write /dev/full: No space left on device"), std::string::npos) << full.output;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bw::sdl
