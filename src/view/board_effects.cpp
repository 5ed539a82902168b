// The board view's short-lived effects: the score pop over every card of a match (with
// its burst or its jewel), and the clearance-bonus label flying to the score.
#include "cards/card_ids.h"
#include "core/list_helpers.h"
#include "display/display.h"
#include "display/label.h"
#include "display/sprite_object.h"
#include "tween/easing/circ.h"
#include "view/board_view.h"
#include "kit/timing.h"
#include "services/preferences.h"

namespace bw {

namespace {
// The jewel images and how large each grows, by jewel level 1..3.
struct JewelLook {
  const char* image;
  double scale;
};
constexpr JewelLook kJewels[] = {{"JewelWhite.png", 0.7}, {"JewelRed.png", 0.85}, {"JewelRainbow.png", 1.0}};
// Where the jewels fly to: the diamond of the scoreboard.
constexpr Point kJewelTarget{600, 0};
// Where the bonus labels fly to: the score's digits in the scoreboard, well inside the
// screen. They shrink and fade on the way, so a cascade of them pours into the score
// instead of piling up over it.
constexpr Point kBonusTarget{659, 30};
constexpr double kBonusStartScale = 0.6, kBonusEndScale = 0.22, kBonusEndAlpha = 0.3;

// A handler that takes the node off the display.
Handler removeNode(const NodePtr& node) {
  std::weak_ptr<Node> weak = node;
  return Handler([weak] {
    if (auto n = weak.lock()) n->removeFromParent();
  });
}
}  // namespace

void BoardView::createCardScorePops(const std::string& ids, const std::string& scores, int jewel, int bonus) {
  const std::vector<int> idList = cardIds::parse(ids);
  const std::vector<double> scoreList = text::splitNumbers(scores, ",");
  const std::size_t n = std::min(idList.size(), scoreList.size());
  for (std::size_t i = 0; i < n; ++i) {
    CardViewPtr card = getCardOnBoardFromId(idList[i]);
    if (!card) continue;
    // The time bonus shows once, on the last card of the match.
    const int score = static_cast<int>(scoreList[i]) + (i + 1 == idList.size() ? bonus : 0);
    createScorePopXY(card->x() + 35, card->y() + 20, std::to_string(score), jewel);
  }
}

void BoardView::createScorePopXY(double x, double y, const std::string& text, int jewel) {
  Timeline& timeline = *gameview.timelinePtr();
  int labelLife = Timing::SCORE_POP_LIFE_FRAMES;
  if (jewel <= 0) {
    NodePtr burst = display::newSprite("MatchFx1");
    burst->setName("matchFx");
    burst->setPosition(x, y - 50);
    gameview.addEffect(burst);
    if (auto clip = std::dynamic_pointer_cast<SpriteObject>(burst)) {
      clip->destroyWhileFinished = true;
      clip->play("normal");
    }
  } else {
    const JewelLook& look = kJewels[std::min(jewel, 3) - 1];
    const int rise = Timing::JEWEL_RISE_FRAMES + randomInRange(4);
    const int fly = Timing::JEWEL_FLY_FRAMES + randomInRange(1);
    labelLife = Timing::JEWEL_LABEL_LIFE_FRAMES + randomInRange(3);
    auto gem = Sprite::create(look.image);
    gem->setName("jewel");
    gem->setPosition(x + 4, y - 15);
    gem->setScale(0.4);
    gem->setAlpha(0.5);
    gameview.addEffect(gem);
    if (prefs::reducedMotion()) {
      // It shows where it is and fades, over the same frames, so the sparkle comes when it did.
      gem->setScale(look.scale);
      gem->setAlpha(1);
      timeline.append(TweenLite::make(gem, rise + fly, {.to = {{"alpha", 0}}, .onComplete = removeNode(gem)}));
      gameview.sparkle(rise + fly - Timing::JEWEL_SPARKLE_LEAD_TICKS);
    } else {
    timeline.append(TweenLite::make(gem, rise,
                                    {.to = {{"alpha", 1}, {"y", y - 10}, {"scaleX", look.scale}, {"scaleY", look.scale}},
                                     .ease = Circ::easeOut}));
    timeline.append(TweenLite::make(gem, fly,
                                    {.to = {{"alpha", 0.1},
                                            {"scaleX", 0.4},
                                            {"scaleY", 0.4},
                                            {"x", kJewelTarget.x},
                                            {"y", kJewelTarget.y}},
                                     .onComplete = removeNode(gem)}),
                    rise);
    gameview.sparkle(rise + fly - Timing::JEWEL_SPARKLE_LEAD_TICKS);
    }
  }
  auto label = BitmapLabel::create(text, "scorefont.fnt");
  label->setName("scorePop");
  label->setPosition(x, y - 15);
  gameview.addEffect(label);
  const double riseTo = prefs::reducedMotion() ? y - 15 : y + 32;  // reduced motion: it fades where it is
  timeline.append(TweenLite::make(label, labelLife, {.to = {{"alpha", 0}, {"y", riseTo}}, .onComplete = removeNode(label)}));
}

void BoardView::createBonusScorePop(const std::string& text, double x) {
  const int frames = Timing::BONUS_POP_FRAMES + randomInRange(3);
  auto label = BitmapLabel::create(text, "bigfont.fnt");
  label->setName("bonusPop");
  label->setScale(kBonusStartScale);
  label->setPosition(x + 30, gamedata.deckY - 30);
  // With reduced motion it does not fly: it shows beside the score and fades there, over
  // the same frames.
  const bool still = prefs::reducedMotion();
  if (still) label->setPosition(kBonusTarget.x, kBonusTarget.y + 40);
  gameview.addEffect(label);
  std::weak_ptr<Node> weak = label;
  BoardViewHost* host = &gameview;
  std::weak_ptr<int> token = alive_;
  std::vector<std::pair<std::string, double>> flight = {{"x", kBonusTarget.x},
                           {"y", kBonusTarget.y},
                           {"scaleX", kBonusEndScale},
                           {"scaleY", kBonusEndScale},
                           {"alpha", kBonusEndAlpha}};
  if (still) flight = {{"alpha", 0}};
  gameview.timelinePtr()->append(TweenLite::make(
      label, frames,
      {.to = flight,
       .onComplete = Handler([weak, host, token] {
         if (auto n = weak.lock()) n->removeFromParent();
         if (!token.expired()) host->sparkle(0);
       })}));
}

}  // namespace bw
