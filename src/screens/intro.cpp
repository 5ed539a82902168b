#include "screens/intro.h"

#include "services/preferences.h"

#include "core/console.h"
#include "core/screen_state.h"
#include "core/state_machine.h"
#include "services/bridge.h"
#include "display/button.h"
#include "display/display.h"
#include "services/quit.h"
#include "locales/strings.h"
#include "sound/sound_master.h"
#include "tween/easing/linear.h"
#include "kit/dialogs.h"
#include "kit/timing.h"
#include "screens/statistics_panel.h"
#include "wallet/wallet.h"

namespace bw {
namespace {

// Where the logo starts (the top edge, out of sight) and comes to rest.
constexpr double kLogoX = 400;
constexpr double kLogoStartY = 480;
constexpr double kLogoRestY = 320;
constexpr int kFeedbackForm = 1;  // the argument the host's "startFeedback" expects

void click() { SoundMaster::playInFxChannel(SoundMaster::CLICK); }

}  // namespace

Intro::Intro(std::shared_ptr<const GameData> gamedata) : Screen("Intro"), gamedata_(std::move(gamedata)) {}

void Intro::build() {
  console::log("Intro Start, begin");
  SoundMaster::playIntroMusic();
  introScreen_ = display::newSprite("IntroClip");
  root()->addChild(introScreen_);

  // The start button pops in, then idles; it leads to the map.
  auto start = introScreen_->child<Button>("gameStartBtn");
  start->setScale(0);
  std::weak_ptr<Button> idle = start;
  if (prefs::reducedMotion()) {
    // No spring and no breathing: there at once.
    start->setScale(1);
  } else {
    transition::action(start, "animation:OnButton", [idle] {
      if (auto btn = idle.lock()) transition::action(btn, "animation:buttonIdle");
    });
  }
  start->onTouchUpInside([] {
    click();
    SoundMaster::playGameMusic();
    changeState(GameState::WORLDMAP);
    console::log("Intro State done");
  });

  show();

  auto logo = introScreen_->child<Sprite>("logoShort");
  logo->setTexture(strings::replace("TITLE"));
  initLogo(logo);

  addSettingPanel(introScreen_->getChildByName("mask"), introScreen_->child<Button>("settingBtn"), timeline());

  introScreen_->child<Button>("statsBtn")->onTouchUpInside([] {
    click();
    openStatistics();
  });

  auto feedback = introScreen_->child<Button>("feedbackBtn");
  feedback->onTouchUpInside([] {
    click();
    if (HostBridge* host = bridge()) host->startFeedback(kFeedbackForm);
  });
  // Straight to the host, not through checkShowAds: the more-games page is shown even
  // after a purchase has removed the advertisements.
  auto moreGames = introScreen_->child<Button>("moregameBtn");
  moreGames->onTouchUpInside([] {
    click();
    if (HostBridge* host = bridge()) host->showAds(AdPlacement::MORE_GAMES);
  });
  // Without a host they would lead nowhere: not shown (their nodes stay, hidden).
  feedback->setVisible(bridge() != nullptr);
  moreGames->setVisible(bridge() != nullptr);
  if (bridge()) checkShowAds(AdPlacement::SCREEN_START);

  std::weak_ptr<Node> screen = introScreen_;
  auto buttons = [screen] {
    std::vector<ButtonPtr> out;
    auto shown = screen.lock();
    if (!shown) return out;
    auto settings = std::dynamic_pointer_cast<Button>(shown->findChild("settingBtn"));
    for (const char* name : {"gameStartBtn", "settingBtn", "statsBtn", "feedbackBtn", "moregameBtn"}) {
      if (auto b = std::dynamic_pointer_cast<Button>(shown->findChild(name))) out.push_back(b);
    }
    for (const ButtonPtr& b : settingPanelButtons(shown->findChild("mask"), settings)) out.push_back(b);
    return out;
  };
  focus_ = std::make_unique<ButtonFocus>(buttons, [screen] {
    auto shown = screen.lock();
    return shown ? std::dynamic_pointer_cast<Button>(shown->findChild("gameStartBtn")) : nullptr;
  });
  console::log("Intro Start, end");
}

bool Intro::onKey(GameKey key) { return focus_ && focus_->handle(key); }

void Intro::onLanguageChanged() {
  // The title is drawn per language.
  if (introScreen_) {
    if (auto logo = std::dynamic_pointer_cast<Sprite>(introScreen_->findChild("logoShort"))) {
      logo->setTexture(strings::replace("TITLE"));
    }
  }
}

bool Intro::onBack() {
  // A title without its layout (a broken asset folder) has nothing to ask with: it closes.
  if (!introScreen_ || !introScreen_->findChild("gameStartBtn")) return false;
  click();
  openQuestion(strings::replace("QUIT_QUESTION"), [] {
    console::log("Intro: the player quits");
    requestQuit();
  });
  return true;
}

void Intro::initLogo(const SpritePtr& logo) {
  logo->setAlpha(0);
  if (prefs::reducedMotion()) {
    // In its place, fading in.
    logo->setPosition(kLogoX, kLogoRestY);
    timeline().append(TweenLite::make(logo, Timing::REDUCED_FADE_FRAMES, {.to = {{"alpha", 1}}}));
    return;
  }
  logo->setPosition(kLogoX, kLogoStartY);
  timeline().append(TweenLite::make(logo, Timing::LOGO_DROP_FRAMES,
                                    {.to = {{"alpha", 1}, {"y", kLogoRestY}}, .ease = Linear::easeOut}));
}

void Intro::destroy() {
  focus_.reset();
  introScreen_.reset();
  Screen::destroy();
}

}  // namespace bw
