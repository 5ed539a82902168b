#pragma once
// The four charms on the game screen's bottom backdrop (charms/charm1..charm4): bought
// with coins during play, each applies its effect at once and then stands frozen (grey,
// tag 99) for its freeze from the configuration, counted on the game's task list.
//
//   charm1 "blackhole"   1000 coins, 5 s   every card on the board is dealt a new face
//   charm2 "harmmer"      800 coins, 5 s   arms the hammer (pressed again: disarms it)
//   charm3 "frozentime"  1000 coins, 10 s  the clock stands still for 5 seconds of play
//   charm4 "extracards"   800 coins, 20 s  five extra cards under the pile
//
// The charm under the mouse pointer, or the one the keyboard's ring is on, shows its name
// and price beside it (layout CharmTip); a frozen one the seconds until it thaws. While
// the frozen clock holds the clock, the clock read-out is tinted with frost.
//
// A frozen charm says so ("CHARM_FROZEN") and charges nothing. Without enough coins the
// player is told the price on the store channel "free"; on any other channel the coin
// shop opens over the game, which stands still until the shop is closed. Each purchase
// writes its wall-clock time to "charm_use_<key>". Once the level is decided the charms
// take nothing: there is no play left to help.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "display/button.h"
#include "display/geometry.h"
#include "kit/cover_stack.h"

namespace bw {

class GameView;

class Charms {
 public:
  static constexpr int kCount = 4;
  static constexpr int kFrozenTag = 99;

  // Wires the four buttons of the view's bottom backdrop (colour cascading on, the
  // touch-up-inside handlers).
  explicit Charms(GameView& view);
  ~Charms();
  Charms(const Charms&) = delete;
  Charms& operator=(const Charms&) = delete;

  // What a touch on charm `index` (1 to 4) does.
  void press(int index);
  // Every tick: the ring round the hammer's button shows while the hammer waits for a
  // card (the board view spends it with the strike), the tooltip follows the pointer and
  // the keyboard, and the clock shows whether it is frozen.
  void follow();
  // True when follow() would change nothing now (and in the ticks to come, but for the
  // game's own changes: a tip over a frozen charm counts down, so it never is).
  bool settled() const;
  // The mouse pointer over the screen, in stage points (none: it left the window).
  void pointAt(std::optional<Point> at);
  // The keyboard's ring is on charm `index` (1 to 4), or on none (0).
  void focusOn(int index);
  // The tooltip (hidden while no charm is pointed at or focused).
  const NodePtr& tip() const { return tip_; }
  // The charm the tooltip is about (0: none).
  int tipFor() const { return tipFor_; }

  bool frozen(int index) const;
  const ButtonPtr& button(int index) const { return buttons_[static_cast<std::size_t>(index - 1)]; }
  static std::string key(int index);
  // The coin shop the charms opened is on show.
  bool shopOpen() const;

 private:
  void apply(int index);
  void reroll();
  void extraCards();
  void freeze(int index);
  void openShop(int price);
  void closeShop();
  void updateTip();

  GameView& view_;
  std::array<ButtonPtr, kCount> buttons_{};
  std::array<NodePtr, kCount> frost_{};  // over a frozen button (not tinted with it)
  NodePtr armed_;
  NodePtr tip_;
  std::optional<Point> pointer_;
  int focused_ = 0;
  int tipFor_ = 0;
  std::array<long long, kCount> thawTick_{};  // the game tick each freeze ends at
  CoverStack::Id shop_ = 0;
  // Tasks and purchase callbacks hold a weak reference: once the screen is gone they
  // touch nothing of it.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace bw
