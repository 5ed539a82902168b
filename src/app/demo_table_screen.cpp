/*
 * Plays the game by itself as a demonstration: an AutoPlayDriver acts on a HeadlessSession while
 * this screen mirrors the session's state in sprites and labels. onTick drives it: the driver
 * acts, the session ticks, then syncBoard and syncHud compare the engine's state with what is on
 * show and start tweens for the differences. A finished level puts up a banner, counts down its
 * frames, then clears the table and begins the next level. The rules stay in the session; the
 * views hold just enough memory, such as target places, last score and last deck count, to notice
 * a change.
 */
#include "app/demo_table_screen.h"

#include <algorithm>
#include <set>
#include <string>

#include "cards/card.h"
#include "cards/card_ids.h"
#include "core/console.h"
#include "core/game_config.h"
#include "data/level_list.h"
#include "game/auto_play.h"
#include "game/headless_session.h"
#include "host/assets.h"
#include "host/clock.h"
#include "host/color_layer.h"
#include "host/display.h"
#include "host/image_info.h"
#include "tween/easing/quart.h"
#include "locales/strings.h"
#include "tween/timeline.h"
#include "view/timing.h"

namespace bw {

namespace {

// The card art is 82 by 140 points; the board shows it at the game's card scale.
constexpr double kCardW = 82;
constexpr double kCardH = 140;
// The plate's top left corner lies this far outside the card's corner, so a rim of the plate shows
// around the face.
constexpr double kPlateMargin = 4;
constexpr double kSelectedLift = 6;

// Drawing order in the card layer: grid rows by their number (a lower row covers the one
// above), then the hand places, then cards on the move and cards leaving the table.
constexpr int kHandZ = 20;
// Must stay above kHandZ and the row numbers, so that a sliding card passes over the resting ones;
// kLeavingZ in turn tops both.
constexpr int kMovingZ = 50;
constexpr int kLeavingZ = 60;

// Timing, from the screens' table.
constexpr int kSlideFrames = Timing::CARD_DEAL_FRAMES;     // a dealt or moved card
constexpr int kDealStagger = Timing::DEMO_DEAL_STAGGER_FRAMES;  // between the cards of the first fill
constexpr int kRemoveFrames = Timing::CARD_REMOVE_FRAMES;  // a matched card fading out
constexpr int kBurnFrames = Timing::CARD_BURN_FRAMES;      // a card flying off the table
constexpr int kClearFrames = Timing::DEMO_CLEAR_FRAMES;    // the leftover cards of a finished level
constexpr int kBannerFrames = Timing::DEMO_BANNER_FRAMES;  // the result banner fading in or out
constexpr int kScorePopFrames = Timing::DEMO_SCORE_POP_FRAMES;

constexpr Color3 kCoveredTint{150, 150, 150};
constexpr Color3 kIvory{255, 246, 224};
constexpr Color3 kGold{255, 214, 90};
constexpr Color3 kCaption{190, 214, 200};
constexpr Color3 kLowTime{255, 120, 96};

// buildTable plays no game unless both of these images have a size; the other art is not checked
// there.
const std::string kTableImage = "bg_table.png";
const std::string kBackImage = "cards/card_back.png";

// Suit 2 with face value 11 gives "cards/card_2_11.png".
std::string faceImage(const Card& card) {
  return "cards/card_" + std::to_string(card.suit) + "_" + std::to_string(card.facevalue) + ".png";
}

// The default anchor centres the image on x, y; 0, 1 hangs it from its top left corner, as the
// deck and the plates need.
SpritePtr sprite(const std::string& image, double x, double y, double ax = 0.5, double ay = 0.5) {
  auto s = Sprite::create(image);
  s->setAnchor(ax, ay);
  s->setPosition(x, y);
  return s;
}

// The vertical anchor is fixed at the middle, so y is the centre line of the text; ax 0 makes x
// its left edge.
LabelPtr label(const std::string& text, const char* font, double size, Color3 colour, double x, double y,
               double ax = 0.5, TextAlign align = TextAlign::Center) {
  auto l = Label::create(text, font, size);
  l->setColor(colour);
  l->setAnchor(ax, 0.5);
  l->setHorizontalAlignment(align);
  l->setPosition(x, y);
  return l;
}

BitmapLabelPtr bitmapLabel(const std::string& text, const char* font, double x, double y, double ax = 0.5,
                           TextAlign align = TextAlign::Center) {
  auto l = BitmapLabel::create(text, font);
  l->setAnchor(ax, 0.5);
  l->setHorizontalAlignment(align);
  l->setPosition(x, y);
  return l;
}

// Stars of a won game by its score, as the result popup grades it.
int starsFor(int score) {
  // Tested from the highest limit down, so a score that reaches both limits gets three stars. One
  // star is the least, which is why showResult asks only for won games.
  if (score >= GameData::STAR_3) return 3;
  if (score >= GameData::STAR_2) return 2;
  return 1;
}

}  // namespace

DemoTableScreen::DemoTableScreen(const GameData& gamedata) : Screen("DemoTable"), data(gamedata) {}

DemoTableScreen::~DemoTableScreen() {
  // A screen may be dropped without stop and destroy (a reset state machine): the game
  // goes before the base takes the timeline and the nodes away.
  driver.reset();
  // The driver was built on *session, so it has to go first; stop and beginLevel keep the same
  // order.
  session.reset();
}

void DemoTableScreen::build() {
  console::log("DemoTableScreen:start");
  buildTable();
  if (artMissing) return;
  static const std::string kLevels = "data/Levels.json";
  const auto path = assets::resolve(kLevels);
  // Only the address of the cached list is kept, so that list must outlive its use here. An asset
  // that does not resolve is passed on as an empty path.
  levels = &LevelList::cached(path ? path->string() : std::string());
  beginLevel(1);
}

bool DemoTableScreen::stop() {
  console::log("DemoTableScreen:stop");
  // With the session gone, a later onTick returns at once. The nodes stay until destroy.
  driver.reset();
  session.reset();
  return Screen::stop();
}

void DemoTableScreen::destroy() {
  console::log("DemoTableScreen:destroy");
  cards.clear();
  pile.clear();
  cardLayer.reset();
  banner.reset();
  Screen::destroy();
}

void DemoTableScreen::onTick(long long /*frameIndex*/) {
  // There is no session when the art is missing or after stop, so nothing below may run then.
  if (!session) return;
  // While the result is on show the finished session is kept but not ticked. The count reaching 0
  // starts the next level, whose first tick comes on the following call.
  if (resultFramesLeft > 0) {
    if (--resultFramesLeft == 0) {
      hideResult();
      // Must come before the next level's first syncBoard, which finds views by card id: a
      // leftover view with the same id would be taken for the new card.
      clearCards();
      // After the last level it starts over: with 20 levels, 19 leads to 20 and 20 leads to 1.
      beginLevel(levelNumber >= levels->size() ? 1 : levelNumber + 1);
    }
    return;
  }
  // The order matters: the driver acts before the engine's tick, and the views are read after it,
  // so they show this tick's outcome. The finish is tested last, so the final match is removed and
  // scored before the banner appears.
  driver->beforeTick();
  session->tick();
  syncBoard();
  syncHud();
  if (session->finished()) endLevel();
}

// --- the table -------------------------------------------------------------------------

void DemoTableScreen::buildTable() {
  const NodePtr& rootNode = root();
  artMissing = !display::imageSize(kTableImage) || !display::imageSize(kBackImage);
  if (artMissing) {
    // Without the art there is nothing to demonstrate; say so on the screen and the console.
    console::log("DemoTableScreen: the table art is missing from the asset folder " + assets::root().string() +
                 "; no game is played");
    auto felt = ColorLayer::create(Color3{18, 82, 52}, 255, Stage::kWidth, Stage::kHeight);
    felt->setSwallowTouches(false);
    rootNode->addChild(felt);
    rootNode->addChild(label(strings::replace("ART_MISSING"), "bold", 20, kIvory, 400, 240));
    return;
  }
  rootNode->addChild(sprite(kTableImage, Stage::kWidth / 2, Stage::kHeight / 2));

  // The deck: its base, and up to three backs that make the pile look thick.
  rootNode->addChild(sprite("DeckBase.png", data.deckX, data.deckY, 0, 1));
  // Built from the back to the front: pile[0] lies 3 points right of and below the deck's corner,
  // pile[2] exactly on it. syncHud relies on this order when it hides backs.
  for (int i = 2; i >= 0; --i) {
    auto back = sprite(kBackImage, data.deckX + 1.5 * i, data.deckY - 1.5 * i, 0, 1);
    back->setScale(data.cardScale);
    back->setVisible(false);
    rootNode->addChild(back);
    pile.push_back(back);
  }
  // Half a scaled card right of and below the deck's corner is the middle of the top back;
  // makeCardView starts new cards from the same point.
  deckCount = bitmapLabel("", "scorefont.fnt", data.deckX + kCardW * data.cardScale / 2,
                          data.deckY - kCardH * data.cardScale / 2);
  rootNode->addChild(deckCount);

  // Cards get a layer of their own, so their z values order them among themselves and not against
  // the rest of the screen.
  cardLayer = Node::create();
  cardLayer->setName("cards");
  rootNode->addChild(cardLayer);

  // Level, score and clock at the bottom left, beside the deck.
  auto panel = ColorLayer::create(Color3{6, 26, 18}, 140, 248, 114);
  panel->setSwallowTouches(false);
  panel->setPosition(14, 12);
  rootNode->addChild(panel);
  levelLabel = label("", "bold", 17, kGold, 28, 108, 0, TextAlign::Left);
  rootNode->addChild(levelLabel);
  rootNode->addChild(label(strings::replace("SCORE"), "bold", 11, kCaption, 28, 80, 0, TextAlign::Left));
  rootNode->addChild(label(strings::replace("TIME"), "bold", 11, kCaption, 176, 80, 0, TextAlign::Left));
  scoreLabel = bitmapLabel("0", "scorefont.fnt", 26, 50, 0, TextAlign::Left);
  rootNode->addChild(scoreLabel);
  clockLabel = bitmapLabel("", "bigfont.fnt", 174, 48, 0, TextAlign::Left);
  clockLabel->setScale(0.62);
  rootNode->addChild(clockLabel);

  // The title at the bottom right, with the caption that says what this table is.
  auto title = sprite(strings::replace("TITLE"), 668, 82);
  title->setScale(0.5);
  rootNode->addChild(title);
  rootNode->addChild(label(strings::replace("DEMO_CAPTION"), "default", 14, kIvory, 668, 24));

  // The result of a finished level, across the middle of the table.
  banner = Node::create();
  banner->setName("result");
  // Hidden as well as transparent; showResult has to undo both, and hideResult restores both.
  banner->setVisible(false);
  banner->setAlpha(0);
  auto band = ColorLayer::create(Color3{4, 16, 10}, 190, Stage::kWidth, 112);
  band->setSwallowTouches(false);
  band->setPosition(0, 250);
  banner->addChild(band);
  bannerTitle = label("", "bold", 34, kGold, 400, 326);
  banner->addChild(bannerTitle);
  bannerDetail = label("", "bold", 20, kIvory, 400, 274);
  banner->addChild(bannerDetail);
  rootNode->addChild(banner, 1);
}

// --- levels ----------------------------------------------------------------------------

void DemoTableScreen::beginLevel(int level) {
  levelNumber = level;
  // The old driver must be gone before the assignment below destroys the session it works on.
  driver.reset();
  // The clock's fraction is dropped before the level is added: 1000.7 seconds and level 3 give
  // 1003. Two levels begun within the same second still get different numbers.
  session = std::make_unique<HeadlessSession>(*levels, level,
                                              static_cast<std::uint64_t>(clock().nowSeconds()) + level, data);
  session->start();
  driver = std::make_unique<AutoPlayDriver>(*session, Timing::DEMO_TOUCH_TICKS);
  // Zero makes the first score pop count from nothing, and a last deck count of 0 keeps the first
  // syncBoard from seeing a deal, since no count is below it.
  shownScore = 0;
  lastDeckCount = 0;
  levelLabel->setString(strings::replace("LEVEL_N", {level}));
  console::log("DemoTableScreen:level " + std::to_string(level));
  syncHud();
}

void DemoTableScreen::endLevel() {
  // The results are dereferenced unchecked, so this may be called only once the session has
  // finished.
  const ResultsVO& results = *session->results();
  // A win is tested first, so a level won as the clock runs out still counts as won; the ticks
  // left only tell the two kinds of loss apart.
  std::string how = results.wonGame ? "won" : (session->engine().getTicksLeft() <= 0 ? "lost, out of time" : "lost, no moves left");
  console::log("DemoTableScreen:level " + std::to_string(levelNumber) + " " + how + ", score " +
               std::to_string(results.score));
  showResult();
  resultFramesLeft = Timing::DEMO_RESULT_FRAMES;
}

void DemoTableScreen::showResult() {
  const ResultsVO& results = *session->results();
  std::string detail = strings::replace("RESULT_SCORE", {results.score});
  if (results.wonGame) {
    bannerTitle->setString(strings::replace("LEVEL_CLEARED", {levelNumber}));
    const int stars = starsFor(results.score);
    detail += "   ";
    // Two stars give two filled and one hollow, so the row is always three long.
    for (int i = 0; i < 3; ++i) detail += i < stars ? "\xe2\x98\x85" : "\xe2\x98\x86";  // filled / hollow star
  } else {
    bannerTitle->setString(strings::replace(session->engine().getTicksLeft() <= 0 ? "OUT_OF_TIME" : "NO_MORE_MOVES"));
    detail += "   " + strings::replace("LEVEL_N", {levelNumber});
  }
  bannerDetail->setString(detail);
  banner->setVisible(true);
  timeline().append(TweenLite::make(banner, kBannerFrames, {.to = {{"alpha", 1}}}));
}

void DemoTableScreen::hideResult() {
  // The callback holds its own pointer to the node, so it does not reach back into the screen when
  // the fade ends.
  NodePtr node = banner;
  timeline().append(TweenLite::make(banner, kBannerFrames,
                                   {.to = {{"alpha", 0}}, .onComplete = [node] { node->setVisible(false); }}));
}

// --- cards -----------------------------------------------------------------------------

void DemoTableScreen::clearCards() {
  for (auto& [id, view] : cards) {
    // A card may still be sliding in, and that tween drives alpha to 1; it has to stop before the
    // fade to 0 starts.
    TweenLite::killTweensOf(view.node.get());
    NodePtr node = view.node;
    timeline().append(TweenLite::make(view.node, kClearFrames,
                                     {.to = {{"alpha", 0}}, .onComplete = [node] { node->removeFromParent(); }}));
  }
  // The views are forgotten at once while their nodes fade on; each node takes itself off the
  // layer when its tween completes.
  cards.clear();
}

DemoTableScreen::CardView DemoTableScreen::makeCardView(const Card& card) {
  CardView view;
  view.node = Node::create();
  view.node->setName("card" + std::to_string(card.id));
  view.node->setContentSize(kCardW, kCardH);
  // A centred anchor makes the node's position the card's centre, and lets takeOff enlarge it
  // around its middle.
  view.node->setAnchor(0.5, 0.5);
  view.node->setScale(data.cardScale);
  // In the card's own unscaled points this is -4, 144 for a card 140 high.
  view.plate = sprite("cards/plate_open.png", -kPlateMargin, kCardH + kPlateMargin, 0, 1);
  view.glow = sprite("cards/card_glow.png", kCardW / 2, kCardH / 2);
  view.glow->setVisible(false);
  view.face = sprite(faceImage(card), kCardW / 2, kCardH / 2);
  view.node->addChild(view.plate);
  view.node->addChild(view.glow);
  view.node->addChild(view.face);
  // It comes off the top of the pile.
  view.node->setPosition(data.deckX + kCardW * data.cardScale / 2, data.deckY - kCardH * data.cardScale / 2);
  // Invisible until the slide from moveCardView raises alpha to 1.
  view.node->setAlpha(0);
  return view;
}

// view.x and view.y hold the target, not the current position. syncBoard can therefore call this
// every tick: a tween starts only when the target changes, and one under way or waiting out its
// offset is left alone.
void DemoTableScreen::moveCardView(CardView& view, double x, double y, int z, int offset) {
  view.z = z;
  if (view.x == x && view.y == y) return;  // in place, or on its way there
  view.x = x;
  view.y = y;
  TweenLite::killTweensOf(view.node.get());
  // Raised for the length of the slide; the callback lowers the card to its resting z on arrival.
  view.node->setZOrder(kMovingZ);
  NodePtr node = view.node;
  timeline().append(TweenLite::make(view.node, kSlideFrames,
                                   {.to = {{"x", x}, {"y", y}, {"alpha", 1}},
                                    .onComplete = [node, z] { node->setZOrder(z); }}),
                   offset);
}

// Takes the view by value because syncBoard erases its map entry right after the call; the node
// remains in the layer until its tween ends.
void DemoTableScreen::takeOff(CardView view, bool burned) {
  TweenLite::killTweensOf(view.node.get());
  view.node->setZOrder(kLeavingZ);
  view.glow->setVisible(false);
  NodePtr node = view.node;
  auto remove = [node] { node->removeFromParent(); };
  if (burned) {
    timeline().append(TweenLite::make(view.node, kBurnFrames, {.to = {{"x", 850}, {"y", 300}, {"alpha", 0}},
                                                              .onComplete = remove}));
    return;
  }
  // A matched card swells by a fifth as it fades: a card scale of 0.5 would end at 0.6.
  timeline().append(TweenLite::make(view.node, kRemoveFrames,
                                   {.to = {{"scale", data.cardScale * 1.2}, {"alpha", 0}},
                                    .ease = Quart::easeIn,
                                    .onComplete = remove}));
}

void DemoTableScreen::popScore(int amount, double x, double y) {
  auto pop = bitmapLabel("+" + std::to_string(amount), "scorefont.fnt", x, y);
  root()->addChild(pop, 1);
  NodePtr node = pop;
  timeline().append(TweenLite::make(pop, kScorePopFrames, {.to = {{"y", y + 44}, {"alpha", 0}},
                                                          .ease = Quart::easeIn,
                                                          .onComplete = [node] { node->removeFromParent(); }}));
}

// Brings the views in line with the board in two passes: the first places a view for each card in
// the formation, making those not seen before; the second takes off the views whose card is no
// longer there.
void DemoTableScreen::syncBoard() {
  const BoardHandler* board = session->engine().board_handler();
  if (!board) return;
  const CardLayout& layout = *board->getLayout();
  const double halfW = kCardW * data.cardScale / 2, halfH = kCardH * data.cardScale / 2;

  std::set<int> onBoard;
  int dealt = 0;  // cards new to the table in this tick, dealt one after the other
  for (const CardPtr& card : layout.getWholeFormation()) {
    onBoard.insert(card->id);
    // Places are the top-left corners of the cards; the views are centred.
    double left = 0, top = data.deckY;
    int z = kHandZ;
    const bool inGrid = !BoardHandler::isHandCard(*card);
    if (card->isInHand1) left = data.deckSlot1X;
    if (card->isInHand2) left = data.deckSlot2X;
    if (inGrid) {
      // Gives the card's left edge and, on the next line, its top; the half sizes added at the
      // move turn them into the centre.
      left = data.formationStartX + data.formationColSpacing * card->position;
      top = data.formationStartY + data.formationRowSpacing * card->row;
      z = card->row;
    }
    auto found = cards.find(card->id);
    if (found == cards.end()) {
      found = cards.emplace(card->id, makeCardView(*card)).first;
      cardLayer->addChild(found->second.node);
      // The first new card of a tick leaves at once, the third after twice kDealStagger.
      moveCardView(found->second, left + halfW, top - halfH, z, kDealStagger * dealt++);
    } else {
      moveCardView(found->second, left + halfW, top - halfH, z, 0);
    }
    CardView& view = found->second;
    // Remembered here because a card that has left the formation can no longer be asked where it
    // lay; the second pass needs it.
    view.inHand2 = card->isInHand2;
    // Covered cards are dimmed and lie on the covered plate; the hand places have none.
    view.face->setColor(card->selectable ? Color3{} : kCoveredTint);
    view.plate->setVisible(inGrid);
    view.plate->setTexture(card->selectable ? "cards/plate_open.png" : "cards/plate_covered.png");
    view.glow->setVisible(card->selected);
    // Set from the card's middle each time, 76 when selected and 70 when not, so repeated ticks do
    // not add up.
    view.face->setY(kCardH / 2 + (card->selected ? kSelectedLift : 0));
    view.glow->setY(view.face->y());
  }

  // Cards that left the board: a match, or the card a deal pushed off the full table.
  const int deckNow = board->getNumberOfCardsInDeck();
  // A deal shows as a smaller deck: 5 cards last tick and 4 now.
  const bool dealtNow = deckNow < lastDeckCount;
  lastDeckCount = deckNow;
  std::vector<int> matched;
  double sumX = 0, sumY = 0;
  // The loop header does not advance the iterator, because erase already returns the next one.
  for (auto it = cards.begin(); it != cards.end();) {
    if (onBoard.count(it->first)) {
      ++it;
      continue;
    }
    // Both conditions are needed: a card that leaves the second hand place without a deal in that
    // tick was matched.
    const bool burned = dealtNow && it->second.inHand2;
    if (!burned) {
      matched.push_back(it->first);
      // Sums the target places, so two cards at x 300 and 500 put the score pop at 400 even if one
      // was still sliding.
      sumX += it->second.x;
      sumY += it->second.y;
    }
    takeOff(it->second, burned);
    it = cards.erase(it);
  }
  if (!matched.empty()) {
    const int score = session->engine().scoreHandler().getScore();
    console::log("DemoTableScreen:match " + cardIds::join(matched) + ", score " + std::to_string(score));
    // Shows the gain since the last match: 150 after 100 pops "+50". Points that came without a
    // card leaving are included in the next pop.
    if (score > shownScore) popScore(score - shownScore, sumX / matched.size(), sumY / matched.size());
    shownScore = score;
  }
}

void DemoTableScreen::syncHud() {
  const GameEngine& engine = session->engine();
  // beginLevel calls this before the first tick, so a board that does not exist yet counts as an
  // empty deck.
  const BoardHandler* board = engine.board_handler();
  const int inDeck = board ? board->getNumberOfCardsInDeck() : 0;
  // With three backs and one card left, only pile[2] passes (3 - 2 <= 1); two cards add pile[1],
  // and three or more show the whole pile.
  for (std::size_t i = 0; i < pile.size(); ++i) pile[i]->setVisible(static_cast<int>(pile.size() - i) <= inDeck);
  deckCount->setString(inDeck > 0 ? std::to_string(inDeck) : "");
  scoreLabel->setString(std::to_string(engine.scoreHandler().getScore()));
  // Clamped so that the clock does not show a negative time; the low colour begins at 10 seconds,
  // not 11.
  const int seconds = std::max(0, engine.getSecondsLeft());
  clockLabel->setString(std::to_string(seconds));
  clockLabel->setColor(seconds <= 10 ? kLowTime : Color3{});
}

}  // namespace bw
