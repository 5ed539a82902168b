/*
 * Sells the charms during play and keeps their buttons, tooltip and clock tint in step with the
 * game. A press is refused, disarms the hammer, or takes the coins, applies the effect and freezes
 * the button; with too few coins it shows the price or opens the coin shop. The freeze lives in
 * the button's tag, which a task on the view's task list clears again. The per-tick update copies
 * the game's state to the screen. The engine waits while the shop is open, so opening must be
 * paired with closing.
 */
#include "view/charms.h"

#include <algorithm>

#include "core/console.h"
#include "core/game_config.h"
#include "data/state.h"
#include "game/game.h"
#include "game/game_engine.h"
#include "services/saved_keys.h"
#include "display/display.h"
#include "display/label.h"
#include "locales/strings.h"
#include "sound/sound_master.h"
#include "kit/dialogs.h"
#include "view/game_view.h"
#include "view/game_view_state.h"
#include "kit/text_child.h"
#include "kit/timing.h"
#include "wallet/wallet.h"

namespace bw {

namespace {
constexpr Color3 kFrozenTint{128, 128, 128};
constexpr Color3 kFreeTint{255, 255, 255};
constexpr int kHammer = 2;

// Coins bought in the charms' coin shop. The host may report the purchase after the level
// was left: the coins are credited all the same, and count up on the game screen shown
// then, if any.
void creditPurchase(const Value& amount) {
  // The cast drops any fraction: 12.9 would credit 12 coins.
  const auto coins = static_cast<long long>(amount.asNumber(0));
  // Looked up when the purchase arrives, not when the shop opened, because the screen may have
  // changed in between.
  GameView* view = currentGameView();
  if (view && view->backdrop()) {
    view->backdrop()->incCoinNum(coins);
  } else {
    changeCoinNum(coins);
  }
}
}  // namespace

// Charms count from 1 and the configuration table from 0, so charm 1 reads entry 0. An index
// outside 1 to 4 gives an empty string.
std::string Charms::key(int index) {
  if (index < 1 || index > kCount) return {};
  return std::string(GameConfig::charms[static_cast<std::size_t>(index - 1)].key);
}

Charms::Charms(GameView& view) : view_(view) {
  const NodePtr& background = view_.background();
  for (int i = 1; i <= kCount; ++i) {
    ButtonPtr button = background->child<Button>("charms/charm" + std::to_string(i));
    button->setCascadeColorEnabled(true);
    // Tag 0 means ready to use; frozen() looks at nothing but this tag.
    button->setTag(0);
    button->onTouchUpInside([this, i] { press(i); });
    buttons_[static_cast<std::size_t>(i - 1)] = std::move(button);
    frost_[static_cast<std::size_t>(i - 1)] = background->child<Node>("charms/frost" + std::to_string(i));
  }
  armed_ = background->child<Node>("charms/armed");
  tip_ = display::newSprite("CharmTip");
  tip_->setName("charmTip");
  tip_->setVisible(false);
  view_.root()->addChild(tip_);
}

void Charms::follow() {
  Game& game = view_.game();
  armed_->setVisible(game.handlerType == "hammer");
  updateTip();
  if (view_.backdrop() && game.gameEngine) view_.backdrop()->setClockFrozen(game.gameEngine->stopTicksLeft > 0);
}

void Charms::pointAt(std::optional<Point> at) {
  pointer_ = at;
  updateTip();
}

void Charms::focusOn(int index) {
  focused_ = index;
  updateTip();
}

void Charms::updateTip() {
  // The charm under the pointer first, then the keyboard's.
  int shown = 0;
  // Without a pointer the loop ends at once. If two touch areas overlapped under the pointer, the
  // higher index would win.
  for (int i = 1; i <= kCount && pointer_; ++i) {
    const ButtonPtr& b = button(i);
    if (b->isOnStage() && b->nodeToWorld().apply(b->touchArea()).contains(*pointer_)) shown = i;
  }
  if (shown == 0) shown = focused_;
  // Not over a dialog, and not once the level is decided.
  if (!view_.covers().empty() || view_.decided()) shown = 0;
  // Stored after the overrides above, so settled() judges the tip that is really on show and not
  // the one asked for.
  tipFor_ = shown;
  tip_->setVisible(shown > 0);
  if (shown == 0) return;
  const ButtonPtr& b = button(shown);
  // The button's box in world coordinates, so that the tip lands 2 points right of its edge at
  // mid-height, wherever the backdrop lies.
  const Rect box = b->nodeToWorld().apply(Rect{0, 0, b->contentSize().width, b->contentSize().height});
  tip_->setPosition(box.right() + 2, box.y + box.height / 2);
  const std::string charm = key(shown);
  const int price = GameConfig::price(charm).value_or(0);
  std::string detail;
  Color3 colour{205, 220, 240};
  // Frozen is tested before armed: arming the hammer also freezes it, so its tip counts the thaw
  // down first and says it is armed only afterwards.
  if (frozen(shown)) {
    const long long ticks = std::max(0LL, thawTick_[static_cast<std::size_t>(shown - 1)] - Game::frameIndex);
    // At least 1, since the next line divides by it.
    const long long rate = std::max(1, view_.gamedata_->tickRate);
    // Rounded up, so the count does not read 0 while ticks remain: at 30 ticks a second, 31 ticks
    // left show 2 and 30 show 1.
    detail = strings::replace("CHARM_THAWS_IN", {(ticks + rate - 1) / rate});
    colour = Color3{170, 210, 255};
  } else if (shown == kHammer && view_.game().handlerType == "hammer") {
    detail = strings::replace("CHARM_ARMED");
  } else {
    detail = strings::replace("CHARM_PRICE", {price});
    // A price the player cannot pay yet, in the colour of a warning.
    if (price > State::USER_DATA.coin) colour = Color3{255, 150, 130};
  }
  textChild(*tip_, "name")->setString(strings::replace("CHARM_NAME_" + std::to_string(shown)));
  auto line = textChild(*tip_, "detail");
  line->setString(detail);
  if (line->color() != colour) line->setColor(colour);
}

// Compares what follow() would set with what is on show. Whatever follow() is made to update later
// needs its own test here, or a caller that relies on this answer misses the change.
bool Charms::settled() const {
  const Game& game = view_.game();
  if (armed_->visible() != (game.handlerType == "hammer")) return false;
  if (view_.backdrop() && game.gameEngine && view_.backdrop()->clockFrozen() != (game.gameEngine->stopTicksLeft > 0))
    return false;
  if (tipFor_ == 0) return !tip_->visible();
  // A tip shown goes over a dialog or once the level is decided, and a frozen charm's
  // counts its thaw down.
  return view_.covers().empty() && !view_.decided() && !frozen(tipFor_);
}

// The token alive_ goes with the object, so a thaw task still waiting finds it expired and returns
// before it uses `this`.
Charms::~Charms() = default;

// The index must be 1 to 4: button() subtracts one and does not check the range.
bool Charms::frozen(int index) const { return button(index)->tag() == kFrozenTag; }

// The cover stack is asked as well as the id, so a shop it no longer holds counts as closed even
// while shop_ is still set.
bool Charms::shopOpen() const { return shop_ != 0 && view_.covers().isOpen(shop_); }

// The order of the tests matters: a decided level comes first, then disarming, then the freeze,
// and the price last, so no refusal costs coins.
void Charms::press(int index) {
  if (index < 1 || index > kCount || !view_.built()) return;
  Game& game = view_.game();
  if (view_.decided() || !game.gameEngine || game.gameEngine->isDecided()) {
    console::log("Charms: the level is decided; " + key(index) + " takes nothing");
    return;
  }
  // Has to come before the freeze test. The hammer is frozen from the moment it is armed, so a
  // second press would otherwise only bring up the frozen message.
  if (index == kHammer && game.handlerType == "hammer") {
    // Disarming costs nothing and gives nothing back; the freeze runs on.
    game.handlerType = "none";
    console::log("Charms: hammer disarmed");
    return;
  }
  if (frozen(index)) {
    showMessageDialog(strings::replace("CHARM_FROZEN"));
    return;
  }
  const std::string charm = key(index);
  const int price = GameConfig::price(charm).value_or(0);
  // Exactly enough is enough: 800 coins buy a charm priced at 800.
  if (price <= State::USER_DATA.coin) {
    view_.backdrop()->incCoinNum(-price);
    apply(index);
    freeze(index);
    saved::write(view_.game().keyValueStore(), saved::kCharmUse, charm, saved::now());
    game.noteInput("charm", index);
    game.noteCharm(charm);
    console::log("Charms: " + charm + " used for " + std::to_string(price) + " coins, " +
                 std::to_string(State::USER_DATA.coin) + " left");
    return;
  }
  if (GameConfig::channel() == "free") {
    showMessageDialog(strings::replace("CHARM_NEED_MORE_COIN", {price}));
    return;
  }
  openShop(price);
}

void Charms::apply(int index) {
  Game& game = view_.game();
  switch (index) {
    case 1:
      reroll();
      break;
    case 2:
      game.handlerType = "hammer";
      console::log("Charms: hammer armed");
      break;
    case 3:
      // Added to what is left, not set, so a stop still running is lengthened. At 30 ticks a
      // second, 5 seconds add 150 ticks.
      game.gameEngine->stopTicksLeft += Timing::FROZEN_TIME_SECONDS * view_.gamedata_->tickRate;
      break;
    case 4:
      extraCards();
      break;
    default:
      break;
  }
}

void Charms::reroll() {
  BoardHandler* board = view_.game().gameEngine->board_handler();
  if (!board || !view_.boardview) return;
  // New faces for every card on the board; no match test runs until the next touch.
  board->shuffleCards(*view_.boardview);
  // The selected cards may have new faces too, so the total shown for them is worked out again.
  view_.refreshSelectionTotal();
}

void Charms::extraCards() {
  BoardView* board = view_.boardview.get();
  if (!board || !board->deckController()) return;
  board->deckController()->createExtraCards(Timing::EXTRA_CARDS);
  board->showDeckBase();
  // The view keeps its own count of the deck, so it is raised by the same number as the cards just
  // asked for.
  view_.cardsRemainingInDeck_ += Timing::EXTRA_CARDS;
  view_.showDeckCount();
}

void Charms::freeze(int index) {
  const ButtonPtr& b = button(index);
  b->setColor(kFrozenTint);
  b->setTag(kFrozenTag);
  frost_[static_cast<std::size_t>(index - 1)]->setVisible(true);
  const int ticks = GameConfig::charmfrozen(key(index)).value_or(0) * view_.gamedata_->tickRate;
  // Read only by the tooltip's countdown; the task below does the thawing. Both use the same
  // ticks: 5 seconds at 30 ticks a second, frozen at tick 1000, end at tick 1150.
  thawTick_[static_cast<std::size_t>(index - 1)] = Game::frameIndex + ticks;
  std::weak_ptr<int> token = alive_;
  // The token is tested before any member is touched. press() refuses a frozen charm, so one charm
  // has no two thaw tasks waiting.
  view_.tasks().add(ticks, [this, token, index] {
    if (token.expired()) return;
    const ButtonPtr& thawed = button(index);
    thawed->setTag(0);
    thawed->setColor(kFreeTint);
    frost_[static_cast<std::size_t>(index - 1)]->setVisible(false);
  });
}

// Nothing is bought for the player here: a purchase only adds coins, and the charm has to be
// pressed again.
void Charms::openShop(int price) {
  Game& game = view_.game();
  game.gameEngine->setGameMode(State::MODE_WAIT);
  view_.playEffect(SoundMaster::CLICK);
  NodePtr panel = display::newSprite("BuyGold");
  shop_ = view_.covers().open(
      {.parent = view_.root(), .panel = panel, .onBack = [this] { closeShop(); }, .buttons = coinShopButtons(panel)});
  // The handler captures nothing, so it can still run after this object is gone. The last argument
  // keeps the panel's tip for the text set below.
  initBuyGoldText(panel, Handler([](const Value& coins) { creditPurchase(coins); }), true);
  popIn(panel, view_.timeline());
  auto tip = textChild(*panel, "tip");
  tip->setString(strings::replace("CHARM_NEED_MORE_COIN", {price}));
  if (auto label = std::dynamic_pointer_cast<Label>(tip)) label->setHorizontalAlignment(TextAlign::Center);
  panel->child<Button>("main/closeBtn")->onTouchUpInside([this] { closeShop(); });
  console::log("Charms: the coin shop is open; the game waits");
}

void Charms::closeShop() {
  // A second close (two touches in one frame, the back key after the button) does nothing.
  if (!shopOpen()) return;
  view_.playEffect(SoundMaster::CLICK);
  view_.covers().close(shop_);
  // Cleared only after the close above has used it; from here shopOpen() answers false.
  shop_ = 0;
  // On its next step the engine checks the board and enables input again.
  if (view_.game().gameEngine) view_.game().gameEngine->setGameMode(State::MODE_ENABLE);
  console::log("Charms: the coin shop is closed; the game goes on");
}

}  // namespace bw
