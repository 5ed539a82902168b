// Every text a screen can show fits its label's box, and every such box lies inside its
// panel, in every language of the tables: the title's button, the shared dialogs, the pause
// panel, the charms' tooltip, the result popup, the daily reward, the map's top bar and
// episode sign and the game's read-outs. The texts are rendered by the program's own text
// renderer (the fonts it finds, wrapped at the box's width) at the window's 1 and 2 pixels
// per point, so the help and the shop tip are measured as the player sees them. A label
// fitted to a width (a number, the breakdown line) keeps to one line and may be drawn
// smaller, but a word no smaller than kSmallestWords of its size; the number labels of
// bitmap digits stay, at their longest, clear of the icons beside them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/game_config.h"
#include "services/assets.h"
#include "display/display.h"
#include "display/image_info.h"
#include "display/label.h"
#include "display/layout_loader.h"
#include "locales/available.h"
#include "locales/strings.h"
#include "platform/sdl/bitmap_font.h"
#include "platform/sdl/resources.h"

namespace bw {
namespace {

// A fitted caption or sentence may shrink this far, no further: below it a word reads as
// small print. A number at a length no game reaches may shrink more.
constexpr double kSmallestWords = 0.8;
constexpr double kSmallestNumbers = 0.55;

struct Fit {
  std::string layout;
  std::string label;    // path of the label below the layout's root
  std::string panel;    // path of what it must stay inside ("" for the root)
  std::vector<std::string> texts;  // "" for the label's own text (a text key of the layout)
  double smallest = kSmallestWords;
};

// The texts each label can show in the loaded language.
std::vector<Fit> fits() {
  using strings::replace;
  std::vector<std::string> coins, prices;
  for (std::string_view channel : GameConfig::shopChannels) {
    for (const auto& tier : GameConfig::productCodes(channel)) {
      coins.push_back(replace("BUY_COIN", {tier.coin}));
      prices.push_back(replace("PRICE", {tier.price}));
    }
  }
  const int dearest = GameConfig::heartPrice;  // above every charm's price
  const std::string needCoins = replace("CHARM_NEED_MORE_COIN", {dearest});
  std::vector<std::string> charmNames, charmPrices;
  for (int i = 1; i <= 4; ++i) charmNames.push_back(replace("CHARM_NAME_" + std::to_string(i)));
  for (const auto& charm : GameConfig::charms) charmPrices.push_back(replace("CHARM_PRICE", {charm.price}));
  std::vector<std::string> charmDetails = charmPrices;
  charmDetails.push_back(replace("CHARM_THAWS_IN", {20}));
  charmDetails.push_back(replace("CHARM_ARMED"));
  std::vector<Fit> out = {
      {"IntroClip", "gameStartBtn/caption", "gameStartBtn", {""}},
      {"IntroClip", "gameStartBtn/captionShadow", "gameStartBtn", {""}},
      {"HelpDialog", "main/txt", "main", {replace("HELP")}},
      {"HelpDialog", "main/title", "main", {""}},
      {"MessageDialog", "content/txt", "content", {needCoins, replace("CHARM_FROZEN"), replace("PURCHASE_DONE", {600000})}},
      {"Dialog", "txt", "bg", {replace("QUIT_QUESTION"), replace("BUY_HEART", {dearest}), replace("BUY_HEART_NO_LIVES", {dearest})}},
      {"Dialog", "acceptBtn/caption", "acceptBtn", {""}},
      {"Dialog", "cancelBtn/caption", "cancelBtn", {""}},
      {"RewardVideo", "title", "bg", {""}},
      {"RewardVideo", "txt", "bg", {""}},
      {"Paused", "main/title", "main/panel", {""}},
      {"Paused", "main/restartBtn/txt", "main/restartBtn", {""}},
      {"Paused", "main/resumeBtn/txt", "main/resumeBtn", {""}},
      {"Paused", "main/mapBtn/txt", "main/mapBtn", {""}},
      {"Paused", "main/note/txt", "main/panel", {""}},
      {"CharmTip", "name", "bg", charmNames},
      {"CharmTip", "detail", "bg", charmDetails},
      {"BuyGold", "tip", "main", {replace("BUY_TIP"), needCoins}},
      {"BuyGold", "main/title", "main", {""}},
      {"DailyReward", "main/title", "main/bg", {""}},
      {"DailyReward", "main/rewardBtn/caption", "main/rewardBtn", {""}},
      {"DailyReward", "main/tip", "main/bg", {replace("DAILY_REWARD_TIP")}},
      {"WorldMap", "controlbuttons/buyHeartBtn/fullTxt", "controlbuttons/buyHeartBtn", {""}},
      {"Episode", "episode/sign/title", "episode/sign", {replace("EPISODE_N", {1}), replace("EPISODE_N", {23})}},
      {"GameBackdropTop", "round/caption", "round/plate", {""}},
      {"GameBackdropTop", "scoreboard/scoreCaption", "scoreboard/panel", {""}},
  };
  // The options panel: its captions, every language's own name on the language button,
  // and the note under speech.
  std::vector<std::string> languageNames;
  for (const auto& language : strings::availableLanguages()) languageNames.push_back(language.name);
  for (const char* row : {"language", "fourColour", "reducedMotion", "speech", "fullscreen"}) {
    out.push_back({"OptionsPanel", std::string(row) + "/txt", "bg", {""}});
  }
  out.push_back({"OptionsPanel", "title", "bg", {""}});
  out.push_back({"OptionsPanel", "language/btn/txt", "language/btn", languageNames});
  out.push_back({"OptionsPanel", "speech/note", "bg", {replace("OPTION_SPEECH_MISSING")}});
  for (int i = 1; i <= 4; ++i) {
    const std::string item = "main/items/item" + std::to_string(i);
    out.push_back({"BuyGold", item + "/numTxt", item, coins});
    out.push_back({"BuyGold", item + "/buyBtn/priceTxt", item + "/buyBtn", prices});
  }
  // The result popup, with the longest numbers a game reaches, and beyond.
  const std::vector<Fit> result = {
      {"PopupResult", "result/title", "result", {replace("LEVEL_CLEARED", {230}), replace("LEVEL_FAILED")}},
      {"PopupResult", "scorePanel/scoreTxt", "panel", {"999999"}},
      {"PopupResult", "scorePanel/scoreCaption", "panel", {""}},
      {"PopupResult", "scorePanel/breakdownTxt", "panel", {replace("RESULT_BREAKDOWN", {20250, 1400, 7000})}},
      {"PopupResult", "scorePanel/breakdownTxt", "panel", {replace("RESULT_BREAKDOWN", {999999, 99999, 99999})},
       kSmallestNumbers},
      {"PopupResult", "scorePanel/bestCaption", "scorePanel/bestPlate", {""}},
      {"PopupResult", "scorePanel/highscoreTxt", "scorePanel/bestPlate", {"99999"}},
      {"PopupResult", "scorePanel/highscoreTxt", "scorePanel/bestPlate", {"9999999"}, kSmallestNumbers},
      {"PopupResult", "nextlevelBtn/txt", "nextlevelBtn", {""}},
  };
  out.insert(out.end(), result.begin(), result.end());
  return out;
}

// A number of bitmap digits and the room it has: a part of its panel (in the panel's
// points) that the panel's art leaves free, or the panel less the sprites beside it.
struct NumberRoom {
  std::string layout;
  std::string label;
  std::string panel;
  std::vector<std::string> besides;  // sprites of the panel it must not touch
  std::optional<Rect> room;          // in the panel's points; the whole panel when not given
  std::string longest;               // the longest number the fit must hold
  std::string usual;                 // a number it holds at its own size
};

const std::vector<NumberRoom>& numberRooms() {
  static const std::vector<NumberRoom> table = {
      // The map's coin pill, between the coin and the plus.
      {"WorldMap", "controlbuttons/buyGoldBtn/coinTxt", "controlbuttons/buyGoldBtn", {"coinIcon", "plus"}, {},
       "123456789", "999999"},
      // The game's coin plate: its coin is drawn over the plate's left 30 points.
      {"GameBackdropTop", "coinNumTxt", "coins/plate", {}, Rect{30, 0, 54, 30}, "9999999", "99999"},
      // The score between the scoreboard's two separators (at 65 and 166 points).
      {"GameBackdropTop", "scoreboard/scoretext", "scoreboard/panel", {}, Rect{67, 0, 97, 70}, "99999999", "999999"},
  };
  return table;
}

// The box a node takes, seen from the layout's root.
Rect boxInRoot(const NodePtr& root, const Node& node) {
  const Affine toRoot = root->nodeToWorld().inverse();
  return (toRoot * node.nodeToWorld()).apply(Rect{0, 0, node.contentSize().width, node.contentSize().height});
}

bool inside(const Rect& box, const Rect& area) {
  return box.x >= area.x && box.y >= area.y && box.right() <= area.right() && box.top() <= area.top();
}

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.top() && b.y < a.top();
}

// The built assets, the tables of a language and a software renderer for the text.
class FitFixture : public ::testing::Test {
 protected:
  void load(std::string_view language) {
    previous_ = assets::root();
    assets::setRoot(std::filesystem::path(BW_BUILD_DIR) / "assets");
    display::forgetLayouts();
    display::forgetImageSizes();
    strings::load(language);
    setTextSource([](std::string_view key) { return strings::replace(key); });
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
  }
  void TearDown() override {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    strings::load(strings::kEnglish);
    assets::setRoot(previous_);
    display::forgetLayouts();
    display::forgetImageSizes();
  }
  std::filesystem::path previous_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

class DialogTextFit : public FitFixture, public ::testing::WithParamInterface<std::string_view> {
 protected:
  void SetUp() override { load(GetParam()); }
};

class NumberFit : public FitFixture {
 protected:
  void SetUp() override { load(strings::kEnglish); }
};

TEST_P(DialogTextFit, EveryTextFitsItsBoxAndEveryBoxItsPanel) {
  ASSERT_TRUE(renderer_) << SDL_GetError();
  sdl::Resources resources(renderer_);
  for (const Fit& fit : fits()) {
    const NodePtr root = display::newSprite(fit.layout);
    auto label = std::dynamic_pointer_cast<Label>(root->findChild(fit.label));
    ASSERT_TRUE(label) << fit.layout << "/" << fit.label;
    const NodePtr panel = fit.panel.empty() ? root : root->findChild(fit.panel);
    ASSERT_TRUE(panel) << fit.layout << "/" << fit.panel;
    EXPECT_TRUE(inside(boxInRoot(root, *label), boxInRoot(root, *panel)))
        << fit.layout << "/" << fit.label << " sticks out of " << fit.panel;

    for (const std::string& wanted : fit.texts) {
      const std::string text = wanted.empty() ? label->text() : wanted;
      ASSERT_FALSE(text.empty()) << fit.layout << "/" << fit.label;
      const std::string where = fit.layout + "/" + fit.label + ": " + text;
      for (int scale : {1, 2}) {
        const Size dims = label->dimensions();
        ASSERT_GT(dims.width, 0) << fit.layout << "/" << fit.label << " needs a box";
        const int align = label->horizontalAlignment() == TextAlign::Left ? 0 : label->horizontalAlignment() == TextAlign::Right ? 2 : 1;
        const int size = static_cast<int>(label->fontSize() * scale);
        const int fitWidth = static_cast<int>(label->fitWidth() * scale);
        const sdl::TextImage* image = resources.text({text, label->font(), size, fitWidth > 0 ? 0 : static_cast<int>(dims.width * scale), align, fitWidth});
        ASSERT_TRUE(image) << where;
        EXPECT_LE(image->width, dims.width * scale) << where << " at " << scale << "x";
        EXPECT_LE(image->height, dims.height * scale) << where << " at " << scale << "x";
        if (fitWidth > 0) {
          const int drawnHeight = image->height;
          const sdl::TextImage* whole = resources.text({text, label->font(), size, 0, align});
          ASSERT_TRUE(whole) << where;
          EXPECT_GE(drawnHeight, whole->height * fit.smallest)
              << where << " at " << scale << "x is made too small to fit (" << drawnHeight << " of " << whole->height
              << " pixels high)";
        }
      }
    }
  }
}

// The digits are the same in every language.
TEST_F(NumberFit, NumbersOfBitmapDigitsStayInTheirRoomAtAnyLength) {
  ASSERT_TRUE(renderer_) << SDL_GetError();
  sdl::Resources resources(renderer_);
  for (const NumberRoom& fit : numberRooms()) {
    const NodePtr root = display::newSprite(fit.layout);
    auto label = std::dynamic_pointer_cast<BitmapLabel>(root->findChild(fit.label));
    ASSERT_TRUE(label) << fit.layout << "/" << fit.label;
    const NodePtr panel = root->findChild(fit.panel);
    ASSERT_TRUE(panel) << fit.layout << "/" << fit.panel;
    const sdl::LoadedBitmapFont* font = resources.bitmapFont(label->font());
    ASSERT_TRUE(font) << label->font();
    ASSERT_GT(label->fitWidth(), 0) << fit.layout << "/" << fit.label << " has no fit";

    const Rect room = fit.room ? (root->nodeToWorld().inverse() * panel->nodeToWorld()).apply(*fit.room)
                               : boxInRoot(root, *panel);
    // Where the label's text is drawn, in the root's points: centred on the label, as wide
    // as its glyphs (two atlas pixels to the point) or its fit, whichever is less.
    const Affine toRoot = root->nodeToWorld().inverse() * label->nodeToWorld();
    const auto drawn = [&](const std::string& digits) {
      const double natural = font->font.lineWidth(digits) / display::kPixelsPerPoint;
      const double width = std::min(natural, label->fitWidth());
      const double height = font->font.lineHeight / display::kPixelsPerPoint * width / natural;
      const Size box = label->contentSize();
      return toRoot.apply(Rect{box.width / 2 - width / 2, box.height / 2 - height / 2, width, height});
    };
    for (const std::string& digits : {fit.usual, fit.longest}) {
      const Rect box = drawn(digits);
      EXPECT_TRUE(box.x >= room.x && box.right() <= room.right())
          << fit.layout << "/" << fit.label << " \"" << digits << "\" leaves its room";
      for (const std::string& beside : fit.besides) {
        const NodePtr sprite = panel->findChild(beside);
        ASSERT_TRUE(sprite) << beside;
        EXPECT_FALSE(overlaps(box, boxInRoot(root, *sprite)))
            << fit.layout << "/" << fit.label << " \"" << digits << "\" touches " << beside;
      }
    }
    EXPECT_GE(label->fitWidth() + 1e-9, font->font.lineWidth(fit.usual) / display::kPixelsPerPoint)
        << fit.layout << "/" << fit.label << " shrinks \"" << fit.usual << "\" already";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, DialogTextFit, ::testing::ValuesIn(strings::kLanguages),
                         [](const auto& language) {
                           std::string name(language.param);
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace bw
