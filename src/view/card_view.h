#pragma once
// One card on the game screen: the animated card graphic (the clip "card" of the layout
// CardGraphic, with the value symbol on its face), the plate under it ("base"), and the
// touch area that reports a tap. It never decides anything about the rules: it reports
// taps and obeys the board view.
//
// The card view's position is the top-left corner of its touch area (82 x 140 points
// before the card scale). The clip's frame labels are its contract with the art:
//   "back"                         the back, at creation
//   "flip_in" ... "face"           the turn from back to face; "face" is the face at rest
//   "select_start", "select_end"   the lift and glow of a selected card
//   "remove_start", "remove_end"   the burst of a matched card
#include <functional>
#include <memory>
#include <string>

#include "display/sprite.h"
#include "display/sprite_object.h"
#include "tween/timeline.h"

namespace bw {

class Card;
struct GameData;

class CardView : public Sprite {
 public:
  static constexpr double CARD_WIDTH = 82;
  static constexpr double CARD_HEIGHT = 140;

  // Told of a tap that ended on the card's touch area while the card is enabled.
  using TapHandler = std::function<void(const std::shared_ptr<CardView>&)>;

  CardView();
  // The only way card views are made: face down, unplated, tinted white, disabled, scaled
  // to the game's card scale. Its animations run on `timeline`.
  static std::shared_ptr<CardView> Create(const Card& card, const GameData& gamedata,
                                          std::shared_ptr<Timeline> timeline, TapHandler onTap);

  int id = -1;
  int suit = -1;
  int faceValue = -1;
  bool is_selectable = false;  // the board view last enabled this card
  bool removing = false;       // the board view is taking it off
  bool flipping = false;

  void setId(int cardId) { id = cardId; }
  // Stores both and tints the card white (the symbol follows the face value).
  void setSymbol(int suitNumber, int face);
  // A charm changed the card in place: new face and symbol, the tint as it is.
  void forceSymbol(int suitNumber, int face);
  // White when active, grey (128) for a covered card; then the symbol for the face value.
  void toggleSymbol(bool active);
  // Installs (true) or removes (false) the touch listener; repeated calls change nothing.
  void setEnabled(bool enabled);
  bool isEnabled() const { return m_enabled; }

  // The turn from back to face over 13 to 15 frames; the card counts as face up at once
  // and as flipping until the turn ends, when `onTurned` runs.
  void flip(std::function<void()> onTurned = {});
  // Shows the face at rest at once.
  void turnFaceUp();
  bool isFaceUp() const { return m_faceUp; }
  // Stops every tween of the card graphic (their completions still run).
  void killAllTweens();
  // The card graphic from one frame label to another over `frames` frames.
  void animate(const std::string& fromLabel, const std::string& toLabel, int frames,
               std::function<void()> onComplete = {});

  void onSelectCard();
  void onDeselectCard();
  // A tap the rules refused: the card shakes sideways over Timing::CARD_REFUSED_SHAKE_FRAMES
  // and comes back to rest where it was (its position and touch area stay put).
  void shake();
  bool isSelected() const { return m_selected; }
  void removeAfterMatch(int frames);

  void showBase();
  void hideBase();
  // Base frame 1 (an open card) or 2 (a covered or removed card).
  void setBaseFrame(int n);

  // A whole number from -n to n, both included.
  static int randomInRange(int n);

  const SpriteObjectPtr& graphicClip() const { return m_graphicClip; }
  const SpriteObjectPtr& baseClip() const { return m_baseClip; }
  const NodePtr& hitSprite() const { return m_hitSprite; }
  // The face image of a card: "cards/card_SUIT_FACE.png", or with four-colour suits
  // (services/preferences.h) clubs and diamonds from "cards/four/".
  static std::string faceImage(int suitNumber, int face);
  // Shows the face image again (the suits' colours changed).
  void refreshFace() { showFaceImage(); }

 private:
  void showFaceImage();
  void tapped(const Event& touch);

  bool m_selected = false;
  bool m_faceUp = false;
  bool m_enabled = false;
  NodePtr m_clip;  // the CardGraphic layout instance
  SpriteObjectPtr m_graphicClip;
  SpriteObjectPtr m_baseClip;
  SpritePtr m_symbol;
  NodePtr m_hitSprite;
  std::weak_ptr<Timeline> m_timeline;
  TapHandler m_onTap;
};

using CardViewPtr = std::shared_ptr<CardView>;

}  // namespace bw
