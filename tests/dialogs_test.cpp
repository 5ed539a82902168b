// The shared dialogs on the real title screen, in the process: the settings panel's slide
// and switches, the help dialog's cover and its one onClose, the toast's 1.3 seconds, the
// coin shop's tiers, purchases and closing, and what happens when the screen goes first.
#include "kit/dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wallet/wallet.h"
#include "front_screen_world.h"
#include "display/button.h"
#include "services/payments.h"
#include "display/total_cover.h"
#include "kit/timing.h"

namespace bw {
namespace {

using test_support::FrontScreenWorld;

// Compared with the whole list from effects(), so a check against it also proves that no second
// sound was played.
constexpr const char* kClick = "fx/clickFx.mp3";

// Starts each test on the intro screen with the settings panel still shut. The two pointers belong
// to the screen that SetUp found; a test that changes state must look its nodes up again by name.
class SettingsPanel : public FrontScreenWorld {
 protected:
  // The lookups need the screen, so startIntro() has to come first. A failed assertion here makes
  // gtest skip the test body, which may therefore use panel without checking it.
  void SetUp() override {
    FrontScreenWorld::SetUp();
    startIntro();
    settingBtn = intro_->intro_screen()->child<Button>("settingBtn");
    panel = named("ControlPanel");
    ASSERT_TRUE(panel);
  }
  // Runs one frame more than the slide takes, then empties the audio record, so the click that
  // opened the panel is not counted in a test's own effects().
  void open() {
    tap(settingBtn);
    frames(Timing::SETTING_SLIDE_FRAMES + 1);
    ASSERT_DOUBLE_EQ(panel->y(), 0);
    audio_.calls.clear();
  }
  ButtonPtr settingBtn;
  NodePtr panel;
};

TEST_F(SettingsPanel, SlidesOpenAndShutInFiveFramesWithTheTagAsItsOnlyState) {
  EXPECT_DOUBLE_EQ(panel->y(), -352);
  EXPECT_EQ(settingBtn->tag(), 0);
  // Shut, its buttons lie outside the clipping node's area: a touch there reaches nothing.
  tap(named("soundBtn"));
  EXPECT_TRUE(effects().empty());
  EXPECT_EQ(SoundMaster::effectVolume(), 100);

  tap(settingBtn);
  // The tag changes with the touch, while the panel has yet to slide: it holds where the panel is
  // going, not where it is.
  EXPECT_EQ(settingBtn->tag(), 1);
  EXPECT_EQ(effects(), std::vector<std::string>{kClick});
  // Three of the five frames leave the panel strictly between its ends; the next three finish the
  // slide with one frame to spare.
  frames(3);
  EXPECT_GT(panel->y(), -352);
  EXPECT_LT(panel->y(), 0);
  frames(3);
  EXPECT_DOUBLE_EQ(panel->y(), 0);
  tap(settingBtn);
  EXPECT_EQ(settingBtn->tag(), 0);
  frames(6);
  EXPECT_DOUBLE_EQ(panel->y(), -352);

  // Two touches within five frames: the second slide starts where the first has got to,
  // and, appended later, it decides.
  tap(settingBtn);
  frames(2);
  tap(settingBtn);
  double highest = -352;
  // Sampling after each single frame catches a peak that a look at the end would miss. Ten frames
  // are twice a slide's length, so both slides are over when the final position is read.
  for (int i = 0; i < 10; ++i) {
    frames(1);
    highest = std::max(highest, panel->y());
  }
  EXPECT_LT(highest, -100) << "it never got open";
  EXPECT_DOUBLE_EQ(panel->y(), -352);
  EXPECT_EQ(settingBtn->tag(), 0);
}

TEST_F(SettingsPanel, TheSoundSwitchesSaveTheirLevelsAndShowTheirBanMarks) {
  open();
  // Both marks are named "ban", so each is looked up under its own button.
  auto soundBan = named("soundBtn")->getChildByName("ban");
  auto musicBan = named("musicBtn")->getChildByName("ban");
  EXPECT_FALSE(soundBan->visible());
  EXPECT_FALSE(musicBan->visible());

  // Effects off: the click is heard, as effects were still on.
  tap(named("soundBtn"));
  EXPECT_EQ(effects(), std::vector<std::string>{kClick});
  EXPECT_EQ(SoundMaster::effectVolume(), 0);
  // The fallback of -1 is neither of the two levels, so reading 0 proves that the level was
  // written.
  EXPECT_EQ(store_.getInt("fx", -1), 0);
  EXPECT_TRUE(soundBan->visible());
  // Effects on again: that touch is silent.
  tap(named("soundBtn"));
  // The record is not cleared between the taps: the one click is still that of switching off, and
  // a click on switching on would make it two.
  EXPECT_EQ(effects(), std::vector<std::string>{kClick});
  EXPECT_EQ(SoundMaster::effectVolume(), 100);
  EXPECT_EQ(store_.getInt("fx", -1), 100);
  EXPECT_FALSE(soundBan->visible());

  // Music off stops the tune; on again restarts the intro tune from its beginning.
  tap(named("musicBtn"));
  EXPECT_EQ(SoundMaster::musicVolume(), 0);
  EXPECT_EQ(store_.getInt("music", -1), 0);
  EXPECT_TRUE(musicBan->visible());
  EXPECT_FALSE(soundBan->visible());
  tap(named("musicBtn"));
  EXPECT_EQ(SoundMaster::musicVolume(), 100);
  EXPECT_FALSE(musicBan->visible());
  // open() emptied the record after the tune's first start, so one stop and one start are exactly
  // what the two music taps caused.
  EXPECT_EQ(audio_.files("stopMusic").size(), 1u);
  EXPECT_EQ(audio_.music(), std::vector<std::string>{SoundMaster::TRACK_INTRO});
}

// The level is set first and INTRO entered again, because the fixture's own screen was built
// before the change. The buttons are then found through named(), not through the fixture's older
// pointers.
TEST_F(SettingsPanel, ASavedLevelOfZeroShowsItsBanMarkFromTheStart) {
  SoundMaster::setEffectVolume(0);
  machine_.changeState(GameState::INTRO);
  frames(1);
  EXPECT_TRUE(named("soundBtn")->getChildByName("ban")->visible());
  EXPECT_FALSE(named("musicBtn")->getChildByName("ban")->visible());
}

class HelpDialogTest : public SettingsPanel {};

TEST_F(HelpDialogTest, TheInfoButtonOpensItOverACoverThatItsCloseButtonTakesAway) {
  open();
  tap(named("infoBtn"));
  auto dialog = named("HelpDialog");
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->parent(), display::currentStage().get());
  auto cover = named(kTotalCoverName);
  ASSERT_TRUE(cover);
  EXPECT_EQ(cover->parent(), display::currentStage().get());
  // A higher index lies on top. From the bottom the order is screen, cover, dialog: the cover
  // shields the screen and still leaves the dialog's own buttons within reach.
  EXPECT_LT(display::currentStage()->getChildIndex(intro_->root()), display::currentStage()->getChildIndex(cover));
  EXPECT_LT(display::currentStage()->getChildIndex(cover), display::currentStage()->getChildIndex(dialog));
  EXPECT_EQ(dialog->child<Label>("main/txt")->text(), strings::replace("HELP"));
  EXPECT_DOUBLE_EQ(dialog->scaleX(), 0);
  frames(3);
  EXPECT_DOUBLE_EQ(dialog->scaleX(), 1) << "0.1 seconds";
  EXPECT_DOUBLE_EQ(dialog->scaleY(), 1);

  // The cover takes the touches meant for the screen below.
  tap(intro_->intro_screen()->getChildByName("gameStartBtn"));
  EXPECT_FALSE(console_.contains("Intro State done"));

  // Drops the clicks of the settings and info buttons, so that the single click expected below can
  // only be the close button's.
  audio_.calls.clear();
  tap(dialog->getChildByName("main/closeBtn"));
  EXPECT_FALSE(named("HelpDialog"));
  EXPECT_FALSE(named(kTotalCoverName));
  EXPECT_TRUE(intro_->covers().empty());
  EXPECT_EQ(effects(), std::vector<std::string>{kClick});
}

TEST_F(HelpDialogTest, OnCloseRunsOnceWhetherTheButtonOrTheBackKeyCloses) {
  int closed = 0;
  openHelpDialog([&] { ++closed; });
  frames(3);
  EXPECT_TRUE(intro_->back());
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(named(kTotalCoverName));
  // No dialog left: the title screen asks whether to quit, and the key again says no.
  EXPECT_TRUE(intro_->back());
  EXPECT_TRUE(named("Dialog"));
  EXPECT_TRUE(intro_->back());
  EXPECT_FALSE(named("Dialog"));
  EXPECT_TRUE(intro_->covers().empty());
  EXPECT_EQ(closed, 1);

  // Two at once: each closes its own cover, the newest first.
  openHelpDialog([&] { closed += 10; });
  openHelpDialog([&] { closed += 100; });
  EXPECT_EQ(intro_->covers().size(), 2u);
  EXPECT_TRUE(intro_->back());
  // The steps of 1, 10 and 100 make the total tell which callbacks ran: 101 is the first dialog's
  // and the newest's, and 111 adds the older one's. A callback run twice would show as a 2 in its
  // digit.
  EXPECT_EQ(closed, 101);
  ASSERT_TRUE(named(kTotalCoverName));
  // Both dialogs carry the same name, so this lookup is clear only once the newest has gone.
  auto older = named("HelpDialog");
  // A dialog starts at scale 0, where its button has no area to hit; the pop-in must finish before
  // the tap.
  frames(3);
  tap(older->getChildByName("main/closeBtn"));
  tap(older->getChildByName("main/closeBtn"));  // gone: a second tap reaches nothing
  EXPECT_EQ(closed, 111);
  EXPECT_FALSE(named(kTotalCoverName));
}

TEST_F(HelpDialogTest, ATouchThatEndsAfterTheScreenIsGoneDoesNothing) {
  int closed = 0;
  openHelpDialog([&] { ++closed; });
  frames(3);
  auto closeBtn = named("HelpDialog")->getChildByName("main/closeBtn");
  // Worked out while the button is still on the stage, since the release must come at the same
  // point after the button has gone. Half the width and height aim at the centre of its touch
  // area.
  const Rect box = closeBtn->nodeToWorld().apply(closeBtn->touchArea());
  const Point at{box.x + box.width / 2, box.y + box.height / 2};
  // The touch is sent in two halves, because tap() leaves no room to change the state between
  // press and release.
  display::currentStage()->touchBegan(at);
  machine_.changeState(GameState::WORLDMAP);
  frames(2);
  EXPECT_FALSE(named("HelpDialog")) << "closed with its screen";
  display::currentStage()->touchEnded(at);
  // Zero covers the removal as well as the release: a dialog that goes with its screen does not
  // run onClose, unlike one closed by its button or the back key.
  EXPECT_EQ(closed, 0);
  EXPECT_FALSE(named(kTotalCoverName));
}

class Toast : public FrontScreenWorld {};

// Thirty frames make a second here: 6 frames are the 0.2 seconds of the slide and 39 the whole
// 1.3. The counts below add up from the first toast's appearance: 6, 15, 35, 38, 39.
TEST_F(Toast, SlidesDownStaysAndIsGoneOnePointThreeSecondsAfterItAppearedOverlappingOthers) {
  startIntro();
  showMessageDialog("first");
  auto first = named("MessageDialog");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->child<Label>("content/txt")->text(), "first");
  EXPECT_DOUBLE_EQ(first->y(), 480);
  EXPECT_FALSE(named(kTotalCoverName)) << "a toast covers nothing";
  frames(6);
  EXPECT_DOUBLE_EQ(first->y(), 333) << "down in 0.2 seconds";
  frames(9);
  showMessageDialog("second");  // half a second after the first
  frames(20);
  EXPECT_DOUBLE_EQ(first->y(), 333);
  EXPECT_EQ(display::currentStage()->childCount(), 3u) << "the screen and both toasts";
  frames(3);
  EXPECT_TRUE(first->parent()) << "38 frames: still there";
  EXPECT_FALSE(console_.contains("called...."));
  frames(1);
  EXPECT_FALSE(first->parent()) << "39 frames, 1.3 seconds: gone";
  EXPECT_EQ(display::currentStage()->childCount(), 2u);
  // The second toast came at frame 15, so its 39 frames end at frame 54. At 39 + 14 = 53 it is
  // still there, and one frame later only the screen is left.
  frames(14);
  EXPECT_EQ(display::currentStage()->childCount(), 2u);
  frames(1);
  EXPECT_EQ(display::currentStage()->childCount(), 1u);
  const auto& lines = console_.lines();
  // One line for each toast. None had been written at frame 38, so the line belongs to the removal
  // and not to the showing.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "called...."), 2);
}

// The helpers read through shop, so a test must assign it before calling item() or text().
class CoinShop : public FrontScreenWorld {
 protected:
  // Items count from 1. With "buyBtn", item 2 becomes "main/items/item2/buyBtn"; with nothing
  // given, the path ends at the item itself.
  NodePtr item(int i, const std::string& what = "") const {
    const std::string path = "main/items/item" + std::to_string(i) + (what.empty() ? "" : "/" + what);
    return shop->getChildByName(path);
  }
  // The cast is unchecked: the path must lead to a Label.
  std::string text(int i, const std::string& what) const {
    return std::static_pointer_cast<Label>(item(i, what))->text();
  }
  // Needs at least one recorded call. The record also holds advertisements, so read the handle
  // right after the purchase it is meant for.
  int lastHandle() const { return bridge_.calls.back().callbackHandle; }
  NodePtr shop;
};

TEST_F(CoinShop, ShowsTheFourTiersOfTheChannelAndCreditsACompletedPurchaseOnce) {
  GameConfig::setChannel("mm");
  startIntro();
  std::vector<double> credited;
  // Collects each credit as its own entry, so a purchase paid out twice shows as a second number
  // instead of being hidden in a sum.
  shop = openCoinShop([&](const Value& coins) { credited.push_back(coins.asNumber()); });
  ASSERT_TRUE(shop);
  // The shop hangs on the screen's root, not on the stage as the help dialog does, and so leaves
  // together with the screen.
  EXPECT_EQ(shop->parent(), intro_->root().get());
  EXPECT_TRUE(intro_->root()->findChild(kTotalCoverName));
  frames(Timing::POP_IN_FRAMES + 1);
  EXPECT_DOUBLE_EQ(shop->scaleX(), 1);
  EXPECT_DOUBLE_EQ(shop->x(), 400);

  const char* coins[] = {"1500 coins", "10000 coins", "33000 coins", "60000 coins"};
  const char* prices[] = {"$1", "$6", "$18", "$30"};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(text(i, "numTxt"), coins[i - 1]);
    EXPECT_EQ(text(i, "buyBtn/priceTxt"), prices[i - 1]);
  }
  auto tip = shop->child<Label>("tip");
  EXPECT_EQ(tip->text(), "Use coins to purchase more lives and powerups! and remove the Ads automatically.");
  EXPECT_EQ(tip->horizontalAlignment(), TextAlign::Center);

  tap(item(2, "buyBtn"));
  ASSERT_EQ(bridge_.calls.size(), 2u);  // advertisement 2 of the start, then the payment
  // A copy, not a reference: the later purchase appends to calls, which could move its elements.
  const RecordingBridge::Call pay = bridge_.calls.back();
  EXPECT_EQ(pay.name, "payment");
  // Items count from 1 and product codes from 0, so item 2 is the entry at index 1.
  EXPECT_EQ(pay.productCode, GameConfig::productCodes("mm")[1].productCode);
  EXPECT_EQ(pay.value, 1);
  EXPECT_TRUE(shop->parent()) << "the shop stays open";
  EXPECT_TRUE(credited.empty()) << "nothing until the host reports the purchase";

  completePayment(pay.callbackHandle);
  EXPECT_EQ(credited, std::vector<double>{10000});
  EXPECT_TRUE(console_.contains("purchase successfully!!!"));
  EXPECT_EQ(store_.getInt("ADS_REMOVE", 0), 1);
  // Delivered twice, or never asked for: nothing more.
  completePayment(pay.callbackHandle);
  completePayment(pay.callbackHandle + 1000);
  EXPECT_EQ(credited, std::vector<double>{10000});

  // A purchase the host completes after the screen is gone still reaches the player.
  tap(item(1, "buyBtn"));
  // Kept before the state changes, since any call made to the bridge on the way would become the
  // last one.
  const int late = lastHandle();
  machine_.changeState(GameState::WORLDMAP);
  frames(2);
  EXPECT_FALSE(shop->parent());
  completePayment(late);
  EXPECT_EQ(credited, (std::vector<double>{10000, 1500}));
}

TEST_F(CoinShop, WithoutOnSuccessTheCoinsGoStraightToTheWallet) {
  GameConfig::setChannel("paypal");
  startIntro();
  // The balance outlives the test, so the checks work on the difference from this value, and it is
  // put back at the end.
  const long long before = State::USER_DATA.coin;
  shop = openCoinShop();
  frames(Timing::POP_IN_FRAMES + 1);
  tap(item(4, "buyBtn"));
  ASSERT_EQ(bridge_.calls.back().name, "payment");
  completePayment(lastHandle());
  EXPECT_EQ(State::USER_DATA.coin, before + 130000);
  EXPECT_EQ(store_.getInt("usercoins", 0), before + 130000);
  State::USER_DATA.coin = before;
}

TEST_F(CoinShop, ItsCloseButtonAndTheBackKeyCloseItWithTheCloseEffect) {
  startIntro();
  shop = openCoinShop({}, std::string("Need more coins! cost 800"));
  EXPECT_EQ(shop->child<Label>("tip")->text(), "Need more coins! cost 800");
  frames(Timing::POP_IN_FRAMES + 1);
  tap(shop->getChildByName("main/closeBtn"));
  EXPECT_FALSE(shop->parent());
  EXPECT_FALSE(named(kTotalCoverName));
  EXPECT_EQ(effects(), std::vector<std::string>{"fx/close_panel.mp3"});

  shop = openCoinShop();
  // No frames are run first: the back key closes the shop even during its pop-in, whereas a tap
  // has to wait for the button to reach its size.
  EXPECT_TRUE(intro_->back());
  EXPECT_FALSE(shop->parent());
  EXPECT_FALSE(named(kTotalCoverName));
  EXPECT_EQ(effects().size(), 2u);
}

TEST_F(CoinShop, OnFreeItSellsNothingAndWithoutAPaymentHostNoButtonBuys) {
  GameConfig::setChannel("free");
  startIntro();
  shop = display::newSprite("BuyGold");
  // A marker text: finding it unchanged shows that initBuyGoldText leaves the tip alone on a
  // channel without tiers.
  shop->child<Label>("tip")->setString("kept");
  initBuyGoldText(shop, {}, true);
  EXPECT_EQ(shop->child<Label>("tip")->text(), "kept");
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(item(i)->visible()) << i;
  EXPECT_TRUE(console_.containsSubstring("BuyGold: the store channel \"free\" sells no coins"));

  GameConfig::setChannel("yz");
  // Removed before the shop opens, as the buttons are checked right after opening. Unlike on
  // "free", the items stay visible with their prices and only buying is turned off.
  setBridge(nullptr);
  shop = openCoinShop();
  for (int i = 1; i <= 4; ++i) {
    EXPECT_TRUE(item(i)->visible());
    EXPECT_FALSE(std::static_pointer_cast<Button>(item(i, "buyBtn"))->isEnabled()) << i;
  }
  EXPECT_EQ(text(3, "buyBtn/priceTxt"), "$7");
  frames(Timing::POP_IN_FRAMES + 1);
  tap(item(3, "buyBtn"));
  EXPECT_TRUE(effects().empty()) << "a disabled button takes no touch";
}

}  // namespace
}  // namespace bw
