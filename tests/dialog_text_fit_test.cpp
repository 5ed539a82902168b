// Every text the title screen, the shared dialogs, the pause panel, the charms' tooltip and
// the result popup can show fits its label's box, and
// every such box lies inside its panel, in both languages: the texts are rendered by the
// program's own text renderer (the fonts it ships with, wrapped at the box's width) at the
// window's 1 and 2 pixels per point, so the Chinese help and the English shop tip are
// measured as the player sees them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/game_config.h"
#include "services/assets.h"
#include "display/display.h"
#include "display/image_info.h"
#include "display/label.h"
#include "display/layout_loader.h"
#include "locales/strings.h"
#include "platform/sdl/resources.h"

namespace bw {
namespace {

struct Fit {
  std::string layout;
  std::string label;    // path of the label below the layout's root
  std::string panel;    // path of what it must stay inside ("" for the root)
  std::vector<std::string> texts;  // "" for the label's own text (a text key of the layout)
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
  std::vector<Fit> out = {
      {"HelpDialog", "main/txt", "main", {replace("HELP")}},
      {"HelpDialog", "main/title", "main", {""}},
      {"MessageDialog", "content/txt", "content", {needCoins, replace("CHARM_FROZEN"), replace("PURCHASE_DONE", {600000})}},
      {"Dialog", "txt", "bg", {replace("QUIT_QUESTION")}},
      {"RewardVideo", "title", "bg", {""}},
      {"RewardVideo", "txt", "bg", {""}},
      {"Paused", "main/restartBtn/txt", "main/restartBtn", {""}},
      {"Paused", "main/resumeBtn/txt", "main/resumeBtn", {""}},
      {"Paused", "main/mapBtn/txt", "main/mapBtn", {""}},
      {"Paused", "main/note/txt", "main/panel", {""}},
      {"CharmTip", "name", "bg", {replace("CHARM_NAME_1"), replace("CHARM_NAME_2"), replace("CHARM_NAME_3"), replace("CHARM_NAME_4")}},
      {"CharmTip", "detail", "bg", {replace("CHARM_PRICE", {1000}), replace("CHARM_THAWS_IN", {20}), replace("CHARM_ARMED")}},
      {"BuyGold", "tip", "main", {replace("BUY_TIP"), needCoins}},
      {"BuyGold", "main/title", "main", {""}},
      {"Dialog", "txt", "bg", {replace("BUY_HEART", {dearest}), replace("BUY_HEART_NO_LIVES", {dearest})}},
      {"Dialog", "acceptBtn/caption", "acceptBtn", {""}},
      {"Dialog", "cancelBtn/caption", "cancelBtn", {""}},
      {"IntroClip", "gameStartBtn/caption", "gameStartBtn", {""}},
  };
  for (int i = 1; i <= 4; ++i) {
    const std::string item = "main/items/item" + std::to_string(i);
    out.push_back({"BuyGold", item + "/numTxt", item, coins});
    out.push_back({"BuyGold", item + "/buyBtn/priceTxt", item + "/buyBtn", prices});
  }
  // The result popup, with the longest numbers a game reaches.
  const std::vector<Fit> result = {
      {"PopupResult", "result/title", "result", {replace("LEVEL_CLEARED", {230}), replace("LEVEL_FAILED")}},
      {"PopupResult", "scorePanel/scoreTxt", "panel", {"999999"}},
      {"PopupResult", "scorePanel/scoreCaption", "panel", {""}},
      {"PopupResult", "scorePanel/breakdownTxt", "panel", {replace("RESULT_BREAKDOWN", {999999, 99999, 99999})}},
      {"PopupResult", "scorePanel/bestCaption", "scorePanel/bestPlate", {""}},
      {"PopupResult", "scorePanel/highscoreTxt", "scorePanel/bestPlate", {"9999999"}},
      {"PopupResult", "nextlevelBtn/txt", "nextlevelBtn", {""}},
  };
  out.insert(out.end(), result.begin(), result.end());
  return out;
}

class DialogTextFit : public ::testing::TestWithParam<std::string_view> {
 protected:
  void SetUp() override {
    previous_ = assets::root();
    assets::setRoot(std::filesystem::path(BW_BUILD_DIR) / "assets");
    display::forgetLayouts();
    display::forgetImageSizes();
    strings::load(GetParam());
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

TEST_P(DialogTextFit, EveryTextFitsItsBoxAndEveryBoxItsPanel) {
  ASSERT_TRUE(renderer_) << SDL_GetError();
  sdl::Resources resources(renderer_);
  for (const Fit& fit : fits()) {
    const NodePtr root = display::newSprite(fit.layout);
    auto label = std::dynamic_pointer_cast<Label>(root->findChild(fit.label));
    ASSERT_TRUE(label) << fit.layout << "/" << fit.label;
    const NodePtr panel = fit.panel.empty() ? root : root->findChild(fit.panel);
    ASSERT_TRUE(panel) << fit.layout << "/" << fit.panel;

    // The box inside the panel, both seen from the layout's root.
    const Affine toRoot = root->nodeToWorld().inverse();
    const Rect box = (toRoot * label->nodeToWorld()).apply(Rect{0, 0, label->contentSize().width, label->contentSize().height});
    const Rect area = (toRoot * panel->nodeToWorld()).apply(Rect{0, 0, panel->contentSize().width, panel->contentSize().height});
    EXPECT_TRUE(box.x >= area.x && box.y >= area.y && box.right() <= area.right() && box.top() <= area.top())
        << fit.layout << "/" << fit.label << " sticks out of " << fit.panel;

    for (const std::string& wanted : fit.texts) {
      const std::string text = wanted.empty() ? label->text() : wanted;
      ASSERT_FALSE(text.empty()) << fit.layout << "/" << fit.label;
      for (int scale : {1, 2}) {
        const Size dims = label->dimensions();
        ASSERT_GT(dims.width, 0) << fit.layout << "/" << fit.label << " needs a box";
        const int align = label->horizontalAlignment() == TextAlign::Left ? 0 : label->horizontalAlignment() == TextAlign::Right ? 2 : 1;
        const sdl::TextImage* image = resources.text({text, label->font(), static_cast<int>(label->fontSize() * scale),
                                                      static_cast<int>(dims.width * scale), align});
        ASSERT_TRUE(image) << text;
        EXPECT_LE(image->width, dims.width * scale) << fit.layout << "/" << fit.label << " at " << scale << "x: " << text;
        EXPECT_LE(image->height, dims.height * scale) << fit.layout << "/" << fit.label << " at " << scale << "x: " << text;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, DialogTextFit, ::testing::Values(strings::kEnglish, strings::kChinese),
                         [](const auto& language) { return language.param == strings::kEnglish ? "English" : "Chinese"; });

}  // namespace
}  // namespace bw
