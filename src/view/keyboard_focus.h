#pragma once
// Keyboard play on the game screen: a focus ring (drawn by the art tool) on one of the
// open cards, on the deck, or on one of the charms (the button ring of focus_ring.h). The
// arrow keys move it to the nearest target in their direction, Tab and Shift+Tab to the
// next and previous target from left to right, Space or Enter taps what it is on, D taps
// the deck. The taps go the same road as a finger's, so the board view's rules (no taps
// while the board is disabled or on a turning card) and the charms' apply. The ring shows
// from the first key press on; it moves off a card that is taken away or covered, to the
// nearest target left.
#include <optional>
#include <string>

#include "display/geometry.h"
#include "display/key_input.h"
#include "display/sprite.h"
#include "kit/focus_ring.h"

namespace bw {

class GameView;
class CardView;

class KeyboardFocus {
 public:
  static constexpr int kDeck = -1;     // the target id of the deck
  static constexpr int kCharm1 = -11;  // ... of charm 1; charm N is kCharm1 + 1 - N

  static bool isCharm(int target) { return target <= kCharm1 && target > kCharm1 - 4; }
  static int charmIndex(int target) { return kCharm1 + 1 - target; }

  explicit KeyboardFocus(GameView& view);
  ~KeyboardFocus();
  KeyboardFocus(const KeyboardFocus&) = delete;
  KeyboardFocus& operator=(const KeyboardFocus&) = delete;

  // True when the key was used.
  bool handle(GameKey key);
  // Once per tick: the ring follows its target (which may be moving) or finds another.
  void follow();
  // True when follow() would change nothing now (the ring is where its target is, or
  // hidden as it should be).
  bool settled() const;
  void hide();
  // Puts the ring on a card (or kDeck) without a key, as the demonstration shows its taps.
  void focusOn(int target);

  std::optional<int> target() const { return target_; }
  // What speech says of a card the ring lands on: "7 of spades, open".
  static std::string cardText(const CardView& card);
  bool shown() const;
  const SpritePtr& ring() const { return ring_; }

 private:
  struct Candidate {
    int id;
    Point centre;
  };
  std::vector<Candidate> candidates() const;
  std::optional<Point> centreOf(int id) const;
  void move(double dx, double dy);
  void step(int by);
  void place();
  // Says what the ring is on (speech).
  void sayTarget() const;

  GameView& view_;
  SpritePtr ring_;
  FocusRing buttonRing_;  // on a charm
  std::optional<int> target_;
  Point last_{400, 100};
  bool active_ = false;  // a key was pressed: the ring is on show
};

}  // namespace bw
