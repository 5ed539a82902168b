/*
 * Draws one card as a clip with a graphic, a base plate and a touch area, and plays its turn,
 * selection and removal. Poses are labelled frames of m_graphicClip: animate and flip stop the
 * running tween, jump to a start label and tween the frame number. Suit and face choose the
 * images, the tint tells open from covered, and m_faceUp decides which side a deselected card
 * returns to. Taps reach the handler given to Create only while setEnabled has touch on.
 */
#include "view/card_view.h"

#include "services/preferences.h"

#include <algorithm>

#include "cards/card.h"
#include "core/console.h"
#include "data/game_data.h"
#include "display/display.h"
#include "services/random.h"
#include "tween/easing/linear.h"
#include "kit/timing.h"

namespace bw {
namespace {
constexpr Color3 kWhite{255, 255, 255};
constexpr Color3 kCovered{128, 128, 128};
}  // namespace

CardView::CardView() {
  setName("CardView");
  m_clip = display::newSprite("CardGraphic");
  m_graphicClip = m_clip->child<SpriteObject>("card");
  m_baseClip = m_clip->child<SpriteObject>("base");
  m_baseClip->setVisible(false);
  m_graphicClip->gotoAndStop("back");
  m_symbol = m_graphicClip->child<Sprite>("symbol");
  m_symbol->setVisible(false);
  // The touch area: the card's box, its top-left corner at the card view's position.
  m_hitSprite = Node::create();
  m_hitSprite->setName("hit");
  m_hitSprite->setContentSize(CARD_WIDTH, CARD_HEIGHT);
  m_hitSprite->setAnchor(0, 1);
  m_clip->addChild(m_hitSprite);
  addChild(m_clip);
}

// The new view still shows its back, because setSymbol only loads images and sets the tint; flip
// or turnFaceUp brings up the face.
CardViewPtr CardView::Create(const Card& card, const GameData& gamedata, std::shared_ptr<Timeline> timeline,
                             TapHandler onTap) {
  auto view = std::make_shared<CardView>();
  view->m_timeline = timeline;
  view->m_onTap = std::move(onTap);
  view->setSymbol(card.suit, card.facevalue);
  view->setId(card.id);
  view->setName("card" + std::to_string(card.id));
  view->setScale(gamedata.cardScale);
  return view;
}

// Clubs and diamonds switch to a second set of images when the four-colour preference is on. Suit
// 3, face 12 with the preference off gives cards/card_3_12.png.
std::string CardView::faceImage(int suitNumber, int face) {
  const bool ownInk = suitNumber == SuitEnum::Clubs || suitNumber == SuitEnum::Diamonds;
  const char* set = ownInk && prefs::on(prefs::Switch::FourColour) ? "cards/four/card_" : "cards/card_";
  return set + std::to_string(suitNumber) + "_" + std::to_string(face) + ".png";
}

void CardView::showFaceImage() {
  // A suit or face out of range keeps the face image already set instead of asking for one outside
  // the set.
  if (suit >= 1 && suit <= SuitEnum::NUM_SUITS && faceValue >= 1 && faceValue <= FaceValueEnum::NUM_FACEVALUES) {
    m_graphicClip->setSprite("face", faceImage(suit, faceValue));
  }
  const std::string_view symbol = FaceValueEnum::spriteFrameFor(faceValue);
  if (!symbol.empty()) m_graphicClip->setSprite("symbol", symbol);
}

void CardView::setSymbol(int suitNumber, int face) {
  suit = suitNumber;
  faceValue = face;
  toggleSymbol(true);
}

void CardView::forceSymbol(int suitNumber, int face) {
  suit = suitNumber;
  faceValue = face;
  showFaceImage();
}

// The images are chosen again along with the tint, so a changed four-colour preference shows when
// the card next opens or closes.
void CardView::toggleSymbol(bool active) {
  m_graphicClip->setColor(active ? kWhite : kCovered);
  showFaceImage();
}

void CardView::setEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  if (enabled) {
    m_hitSprite->removeEventListener("touch");
    // Swallowed: a tap on an open card does not also reach a card below it.
    m_hitSprite->addEventListener("touch", [this](const Event& e) { tapped(e); }, true);
  } else {
    m_hitSprite->removeEventListener("touch");
  }
}

void CardView::tapped(const Event& touch) {
  if (touch.phase != TouchPhase::Ended || !m_enabled) return;
  // A finger that slid off the card before lifting did not mean this card.
  if (!m_hitSprite->hitTest(touch.location)) return;
  if (m_onTap) m_onTap(std::static_pointer_cast<CardView>(shared_from_this()));
}

// Stops only the frame animation. Tweens that move the view itself or shake m_clip have other
// targets and run on.
void CardView::killAllTweens() { TweenLite::killTweensOf(m_graphicClip.get()); }

void CardView::animate(const std::string& fromLabel, const std::string& toLabel, int frames,
                       std::function<void()> onComplete) {
  killAllTweens();
  m_graphicClip->gotoAndStop(fromLabel);
  const int to = m_graphicClip->frameIndexByLabel(toLabel);
  // Without the end label there is nothing to play, so the callback runs at once and the clip
  // stays on the start label.
  if (to < 0) {
    if (onComplete) onComplete();
    return;
  }
  TweenVars vars{.to = {{"frame", to}}};
  if (onComplete) vars.onComplete = Handler([done = std::move(onComplete)] { done(); });
  auto tween = TweenLite::make(m_graphicClip, frames, std::move(vars));
  if (auto timeline = m_timeline.lock()) timeline->append(tween);
}

void CardView::shake() {
  auto timeline = m_timeline.lock();
  // With reduced motion the red total alone says no.
  if (!timeline || prefs::reducedMotion()) return;
  // Out to one side, across to the other, half back, and home: a swing every quarter.
  constexpr double kSwings[] = {5, -5, 3, 0};
  // Four swings share the total, each at least one frame long: 12 frames would give 3 each,
  // starting at 0, 3, 6 and 9. They move m_clip inside the view, so home is 0 wherever the card
  // lies.
  const int swing = std::max(1, Timing::CARD_REFUSED_SHAKE_FRAMES / 4);
  for (int i = 0; i < 4; ++i) {
    timeline->append(TweenLite::make(m_clip, swing, {.to = {{"x", kSwings[i]}}}), i * swing);
  }
}

// While flipping is true the board ignores taps on this card. A completed turn clears it after
// onTurned has run, so the callback still finds the card flipping.
void CardView::flip(std::function<void()> onTurned) {
  flipping = true;
  const int span = Timing::CARD_FLIP_FRAMES + randomInRange(1);
  killAllTweens();
  m_graphicClip->gotoAndStop("flip_in");
  m_faceUp = true;
  const int face = m_graphicClip->frameIndexByLabel("face");
  // The view may be gone when the turn ends (its timeline dropped with the screen).
  std::weak_ptr<Node> self = weak_from_this();
  auto tween = TweenLite::make(
      m_graphicClip, span,
      {.to = {{"frame", face}},
       .ease = Linear::easeNone,
       .onComplete = Handler([self, done = std::move(onTurned)] {
         auto view = std::static_pointer_cast<CardView>(self.lock());
         if (!view) return;
         view->m_graphicClip->gotoAndStop("face");
         if (done) done();
         view->flipping = false;
       })});
  if (auto timeline = m_timeline.lock(); timeline && !timeline->destroyed()) {
    timeline->append(tween);
  } else {
    // No timeline to turn on: show the face at once rather than leave the card flipping.
    m_graphicClip->gotoAndStop("face");
    flipping = false;
  }
}

void CardView::turnFaceUp() {
  killAllTweens();
  m_graphicClip->gotoAndStop("face");
  m_faceUp = true;
}

void CardView::onSelectCard() {
  m_selected = true;
  animate("select_start", "select_end", Timing::CARD_SELECT_FRAMES);
}

// Also reached through disableCardView2 for cards that were not selected, so it works from any
// pose and returns to the side m_faceUp names.
void CardView::onDeselectCard() {
  killAllTweens();
  m_selected = false;
  m_graphicClip->stop();
  m_graphicClip->gotoAndStop(m_faceUp ? "face" : "back");
}

void CardView::removeAfterMatch(int frames) { animate("remove_start", "remove_end", frames); }

void CardView::showBase() { m_baseClip->setVisible(true); }

void CardView::hideBase() { m_baseClip->setVisible(false); }

// Plates count from 1 and frames from 0: the open plate 1 is frame 0, the closed plate 2 is frame
// 1.
void CardView::setBaseFrame(int n) { m_baseClip->gotoAndStop(n - 1); }

int CardView::randomInRange(int n) { return random().integer(-n, n); }

}  // namespace bw
