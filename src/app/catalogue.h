#pragma once
// Every screen and every dialog of the game, and the one function that opens it. Adding a
// screen or a dialog: add it here. The openers are named by their addresses, so this list
// compiles only while each function it names is there.
//
// Screens (one Screen subclass each; app/screen_builders.cpp builds them):
//   GameState::INTRO     Intro     (screens/intro.h)        changeState(GameState::INTRO)
//   GameState::WORLDMAP  WorldMap  (screens/world_map.h)    changeState(GameState::WORLDMAP)
//   GameState::GAME      GameView  (view/game_view.h)       changeState(GameState::GAME),
//                                                            after progress::chooseLevel(level)
//
// Dialogs (each on the cover stack of the screen it opens on, kit/cover_stack.h):
//   help before the first deal    HelpDialog     openHelpDialog            kit/dialogs.h
//   a short message (a toast)     MessageDialog  showMessageDialog         kit/dialogs.h
//   a yes/no question             Dialog         openQuestion              kit/dialogs.h
//     the quit question on the title (Intro::onBack, QUIT_QUESTION) and the map's
//     buy-heart question (WorldMap::doBuyHeart) are questions
//   the coin shop                 BuyGold        openCoinShop              kit/dialogs.h
//     on the map through WorldMap::openBuyGold; in a level Charms::openShop (a charm
//     tapped without the coins for it)
//   the sound settings panel      (in layout)    addSettingPanel           kit/dialogs.h
//   the reward video stand-in     RewardVideo    playRewardVideoStandIn    kit/reward_video.h
//   the daily reward              DailyReward    WorldMap::openDailyReward screens/world_map.h
//   the pause panel               Paused         GameView::openPause       view/game_view.h
//   the result popup              PopupResult    GameView::triggerPopup    view/game_view.h
#include "core/screen_state.h"
#include "core/state_machine.h"
#include "kit/dialogs.h"
#include "kit/reward_video.h"
#include "screens/intro.h"
#include "screens/world_map.h"
#include "view/game_view.h"

namespace bw::catalogue {

struct ScreenEntry {
  int state;         // its GameState value
  const char* name;  // the screen's root node
};
inline constexpr ScreenEntry kScreens[] = {
    {GameState::INTRO, "Intro"},
    {GameState::WORLDMAP, "WorldMap"},
    {GameState::GAME, "GameView"},
};

inline constexpr auto kOpenScreen = &bw::changeState;
inline constexpr auto kOpenHelp = &openHelpDialog;
inline constexpr auto kOpenMessage = &showMessageDialog;
inline constexpr auto kOpenQuestion = &openQuestion;
inline constexpr auto kOpenCoinShop = &openCoinShop;
inline constexpr auto kOpenSettings = &addSettingPanel;
inline constexpr auto kOpenRewardVideo = &playRewardVideoStandIn;
inline constexpr auto kOpenBuyHeart = &WorldMap::doBuyHeart;
inline constexpr auto kOpenMapCoinShop = &WorldMap::openBuyGold;
inline constexpr auto kOpenDailyReward = &WorldMap::openDailyReward;
inline constexpr auto kOpenPause = &GameView::openPause;
inline constexpr auto kOpenResult = &GameView::triggerPopup;

}  // namespace bw::catalogue
