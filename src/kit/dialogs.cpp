#include "kit/dialogs.h"

#include <memory>

#include "core/console.h"
#include "core/game_config.h"
#include "display/actions.h"
#include "services/bridge.h"
#include "display/clipping_node.h"
#include "display/display.h"
#include "display/label.h"
#include "services/payments.h"
#include "display/sprite.h"
#include "services/preferences.h"
#include "services/saved_keys.h"
#include "display/total_cover.h"
#include "locales/strings.h"
#include "sound/sound_master.h"
#include "tween/easing/linear.h"
#include "kit/options_panel.h"
#include "kit/screen.h"
#include "kit/timing.h"
#include "wallet/wallet.h"

namespace bw {
namespace {

constexpr double kCentreX = Stage::kWidth / 2, kCentreY = Stage::kHeight / 2;
// The toast hangs from its anchor at the top edge and slides down to here.
constexpr double kToastShownY = 333;
// The settings panel, in its clipping node: open at 0, shut one panel height below (the
// height of its image).
constexpr double kSettingOpenY = 0;
constexpr double kSettingHeight = 352;  // without its image (an asset root without art)
constexpr double kSettingClipY = 5;
constexpr const char* kSettingImage = "settingbg.png";
constexpr int kShopItems = 4;

// The stack a covering dialog opens on: the current screen's, or, with no screen on show
// (a tool, a test), one of the stage's own. Never destroyed, as the screens' machine.
CoverStack& dialogStack() {
  if (Screen* screen = Screen::current()) return screen->covers();
  static CoverStack* const stageDialogs = new CoverStack();
  return *stageDialogs;
}

// A dialog open on a cover stack. Closing goes through here so it happens at most once and
// is safe after the screen is gone: a stack that closed the dialog (the screen was left)
// or was destroyed has taken the panel off its parent, so a panel without a parent means
// there is nothing left to close.
struct OpenDialog {
  CoverStack* stack = nullptr;
  CoverStack::Id id = 0;
  std::weak_ptr<Node> panel;

  bool close() const {
    const NodePtr p = panel.lock();
    if (!p || !p->parent() || !stack) return false;
    return stack->close(id);
  }
};

std::shared_ptr<OpenDialog> openOn(CoverStack& stack, const NodePtr& parent, const NodePtr& panel,
                                   std::function<void(const std::shared_ptr<OpenDialog>&)> onBack,
                                   std::vector<ButtonPtr> buttons = {}) {
  auto open = std::make_shared<OpenDialog>();
  open->stack = &stack;
  open->panel = panel;
  std::weak_ptr<OpenDialog> weak = open;
  open->id = stack.open({.parent = parent,
                         .panel = panel,
                         .onBack =
                             [weak, onBack] {
                               if (auto self = weak.lock()) onBack(self);
                             },
                         .buttons = std::move(buttons)});
  return open;
}

// A coin shop panel's buttons for the keyboard: its close button first, then the buy
// buttons of the items on offer.
std::vector<ButtonPtr> shopButtons(const NodePtr& panel) {
  std::vector<ButtonPtr> buttons{panel->child<Button>("main/closeBtn")};
  for (int i = 1; i <= kShopItems; ++i) {
    if (auto buy = std::dynamic_pointer_cast<Button>(panel->findChild("main/items/item" + std::to_string(i) + "/buyBtn"))) {
      buttons.push_back(buy);
    }
  }
  return buttons;
}

void click() { SoundMaster::playInFxChannel(SoundMaster::CLICK); }

// A sound switch of the settings panel: its ban mark follows the level, a touch clicks
// (heard only while effects are on) and turns the level from 0 to 100 or from any other
// level to 0.
void wireSoundSwitch(const NodePtr& panel, const char* button, int (*level)(), void (*setLevel)(int)) {
  auto btn = panel->child<Button>(button);
  std::weak_ptr<Node> ban = btn->getChildByName("ban");
  auto showLevel = [ban, level] {
    if (auto mark = ban.lock()) mark->setVisible(level() == 0);
  };
  showLevel();
  btn->onTouchUpInside([showLevel, level, setLevel] {
    click();
    setLevel(level() == 0 ? 100 : 0);
    showLevel();
  });
}

// The purchase of one tier: the host is asked to take the payment, and what a completed
// payment does is kept under the handle the host reports back with.
void buy(const GameConfig::ProductTier& tier, const Handler& onSuccess) {
  HostBridge* host = bridge();
  if (!host) {
    console::log("BuyGold: there is no payment host; nothing is bought");
    return;
  }
  const long long coins = tier.coin;
  const int handle = registerPaymentCallback([coins, onSuccess](const Value&) {
    console::log("purchase successfully!!!");
    // Said on the screen too: the panel stays open, and the coins may count up behind it.
    showMessageDialog(strings::replace("PURCHASE_DONE", {coins}));
    if (onSuccess.hasFunc()) {
      execute_handler(onSuccess, Value(coins));
    } else {
      changeCoinNum(coins);
    }
    saved::write(saved::kAdsRemoved, 1);
  });
  host->payment(std::string(tier.productCode), 1, handle);
}

}  // namespace

void openHelpDialog(Handler onClose) {
  const StagePtr& stage = display::currentStage();
  NodePtr dialog = display::newSprite("HelpDialog");
  dialog->setAnchor(0.5, 0.5);
  dialog->child<Label>("main/txt")->setString(strings::replace("HELP"));
  dialog->setPosition(kCentreX, kCentreY);
  dialog->setAlpha(1);
  dialog->setScale(prefs::reducedMotion() ? 1 : 0);
  auto close = [onClose](const std::shared_ptr<OpenDialog>& open) {
    if (!open->close()) return;
    click();
    if (onClose.hasFunc()) execute_handler(onClose);
  };
  auto closeBtn = dialog->child<Button>("main/closeBtn");
  auto open = openOn(dialogStack(), stage, dialog, close, {closeBtn});
  if (!prefs::reducedMotion()) dialog->runAction(scaleTo(Timing::HELP_SCALE_SECONDS, 1));
  closeBtn->onTouchUpInside([open, close] { close(open); });
}

void showMessageDialog(const std::string& text) {
  NodePtr toast = display::newSprite("MessageDialog");
  toast->child<Label>("content/txt")->setString(text);
  toast->setPosition(kCentreX, Stage::kHeight);
  addOnTop(display::currentStage(), toast);
  toast->runAction(sequence({moveTo(Timing::TOAST_IN_SECONDS, kCentreX, kToastShownY), delay(Timing::TOAST_STAY_SECONDS),
                             moveTo(Timing::TOAST_OUT_SECONDS, kCentreX, Stage::kHeight), callFunc([](Node& self) {
                               console::log("called....");
                               self.removeFromParent();
                             })}));
}

void addSettingPanel(const NodePtr& mask, const ButtonPtr& settingBtn, Timeline& timeline) {
  if (!mask || !settingBtn) {
    console::log("addSettingPanel: needs the mask node and the settings button");
    console::traceback();
    return;
  }
  // The visible area: the opaque part of the panel's own image, standing on the mask.
  auto stencil = Sprite::create(kSettingImage);
  stencil->setAnchor(0, 0);
  auto clip = ClippingNode::create(stencil);
  clip->setAlphaThreshold(0);
  clip->setName("settingClip");
  clip->setAnchor(0, 0);
  clip->setY(kSettingClipY);
  mask->addChild(clip);

  auto panel = Sprite::create(kSettingImage);
  panel->setName("ControlPanel");
  panel->setAnchor(0, 0);
  display::newSprite(panel, "ControlPanel");
  clip->addChild(panel);

  wireSoundSwitch(panel, "soundBtn", SoundMaster::effectVolume, SoundMaster::setEffectVolume);
  wireSoundSwitch(panel, "musicBtn", SoundMaster::musicVolume, SoundMaster::setMusicVolume);
  panel->child<Button>("infoBtn")->onTouchUpInside([] {
    click();
    openHelpDialog();
  });
  panel->child<Button>("optionsBtn")->onTouchUpInside([] {
    click();
    openOptionsPanel();
  });

  // Every screen starts with it shut.
  const double drawnHeight = stencil->contentSize().height;
  const double kSettingShutY = -(drawnHeight > 0 ? drawnHeight : kSettingHeight);
  panel->setY(kSettingShutY);
  settingBtn->setTag(0);
  // The timeline goes with its screen; a touch after that slides nothing.
  std::weak_ptr<Timeline> slideOn = timeline.weak_from_this();
  std::weak_ptr<Node> slid = panel;
  settingBtn->onTouchUpInside([slideOn, slid, kSettingShutY](Button& btn) {
    click();
    const bool opening = btn.tag() == 0;
    btn.setTag(opening ? 1 : 0);
    auto line = slideOn.lock();
    auto target = slid.lock();
    if (!line || !target) return;
    // A touch during a slide starts the opposite one from where the panel is; the later
    // tween renders last in every step, so it decides.
    line->append(TweenLite::make(target, Timing::SETTING_SLIDE_FRAMES,
                                 {.to = {{"y", opening ? kSettingOpenY : kSettingShutY}}, .ease = Linear::easeOut}));
  });
}

std::vector<ButtonPtr> settingPanelButtons(const NodePtr& mask, const ButtonPtr& settingBtn) {
  std::vector<ButtonPtr> out;
  if (!mask || !settingBtn || settingBtn->tag() != 1) return out;
  for (const char* name : {"optionsBtn", "soundBtn", "musicBtn", "infoBtn"}) {
    if (auto b = std::dynamic_pointer_cast<Button>(mask->findChild(std::string("settingClip/ControlPanel/") + name))) {
      out.push_back(b);
    }
  }
  return out;
}

void initBuyGoldText(const NodePtr& panel, Handler onSuccess, bool keepTip) {
  if (!panel) {
    console::log("initBuyGoldText: no panel");
    console::traceback();
    return;
  }
  const std::string& channel = GameConfig::channel();
  const auto tiers = GameConfig::productCodes(channel);
  if (!keepTip) {
    auto tip = panel->child<Label>("tip");
    tip->setHorizontalAlignment(TextAlign::Center);
    tip->setString(strings::replace("BUY_TIP"));
  }
  if (tiers.empty()) console::log("BuyGold: the store channel \"" + channel + "\" sells no coins");
  const bool canPay = bridge() != nullptr;
  for (int i = 1; i <= kShopItems; ++i) {
    const std::string item = "main/items/item" + std::to_string(i);
    auto node = panel->child<Node>(item);
    auto buyBtn = panel->child<Button>(item + "/buyBtn");
    if (static_cast<std::size_t>(i) > tiers.size()) {
      node->setVisible(false);
      buyBtn->setEnabled(false);
      buyBtn->onTouchUpInside(std::function<void()>());
      continue;
    }
    const GameConfig::ProductTier tier = tiers[static_cast<std::size_t>(i - 1)];
    node->setVisible(true);
    panel->child<Label>(item + "/numTxt")->setString(strings::replace("BUY_COIN", {tier.coin}));
    panel->child<Label>(item + "/buyBtn/priceTxt")->setString(strings::replace("PRICE", {tier.price}));
    buyBtn->setEnabled(canPay);
    // The panel stays open: the player may buy again, or close it.
    buyBtn->onTouchUpInside([tier, onSuccess] {
      click();
      buy(tier, onSuccess);
    });
  }
}

NodePtr openCoinShop(Handler onSuccess, std::optional<std::string> tip) {
  Screen* screen = Screen::current();
  if (!screen) {
    console::log("openCoinShop: no screen is on show");
    console::traceback();
    return nullptr;
  }
  NodePtr panel = display::newSprite("BuyGold");
  initBuyGoldText(panel, std::move(onSuccess), tip.has_value());
  auto tipLabel = panel->child<Label>("tip");
  if (tip) tipLabel->setString(*tip);
  tipLabel->setHorizontalAlignment(TextAlign::Center);
  auto close = [](const std::shared_ptr<OpenDialog>& open) {
    if (open->close()) SoundMaster::playInFxChannel(SoundMaster::FX_CLOSE_PANEL);
  };
  auto open = openOn(screen->covers(), screen->root(), panel, close, shopButtons(panel));
  popIn(panel, screen->timeline());
  panel->child<Button>("main/closeBtn")->onTouchUpInside([open, close] { close(open); });
  return panel;
}

std::vector<ButtonPtr> coinShopButtons(const NodePtr& panel) { return panel ? shopButtons(panel) : std::vector<ButtonPtr>{}; }

NodePtr openQuestion(const std::string& text, std::function<void()> onAccept, std::function<void()> onCancel) {
  Screen* screen = Screen::current();
  if (!screen) {
    console::log("openQuestion: no screen is on show");
    console::traceback();
    return nullptr;
  }
  NodePtr panel = display::newSprite("Dialog");
  auto txt = panel->child<Label>("txt");
  txt->setHorizontalAlignment(TextAlign::Center);
  txt->setString(text);
  auto cancel = [onCancel](const std::shared_ptr<OpenDialog>& open) {
    if (!open->close()) return;
    SoundMaster::playInFxChannel(SoundMaster::FX_CLOSE_PANEL);
    if (onCancel) onCancel();
  };
  auto accept = panel->child<Button>("acceptBtn");
  auto refuse = panel->child<Button>("cancelBtn");
  auto open = openOn(screen->covers(), screen->root(), panel, cancel, {accept, refuse});
  popIn(panel, screen->timeline());
  accept->onTouchUpInside([open, onAccept] {
    if (!open->close()) return;  // pressed twice in one frame: once
    click();
    if (onAccept) onAccept();
  });
  refuse->onTouchUpInside([open, cancel] { cancel(open); });
  return panel;
}

void popIn(const NodePtr& panel, Timeline& timeline) {
  if (!panel) return;
  panel->setPosition(kCentreX, kCentreY);
  panel->setAlpha(0);
  if (prefs::reducedMotion()) {
    // At full size at once, fading in.
    panel->setScale(1);
    timeline.append(TweenLite::make(panel, Timing::REDUCED_FADE_FRAMES, {.to = {{"alpha", 1}}}));
    return;
  }
  panel->setScale(0);
  timeline.append(TweenLite::make(panel, Timing::POP_IN_FRAMES,
                                  {.to = {{"alpha", 1}, {"scaleX", 1}, {"scaleY", 1}}, .ease = Linear::easeOut}));
}

}  // namespace bw
