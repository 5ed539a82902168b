#pragma once
// The demonstration table. It holds the INTRO slot until the intro screen exists: the felt
// table, the title logo and a live game that the automatic player plays level after level
// of the shipped list at a relaxed pace, with the cards, the deck, the score and the clock
// drawn from the game's own art, so the real program shows the whole stack at work. It is
// labelled as a demonstration and takes no input.
//
// The screen only reads the game: each tick it compares the board with what it shows and
// tweens the difference (a slide for a dealt or moved card, a fade and swell for a card
// that left the table). The session is played through its touches like a person would.
#include <map>
#include <memory>
#include <vector>

#include "data/game_data.h"
#include "host/label.h"
#include "host/node.h"
#include "host/sprite.h"
#include "view/screen.h"

namespace bw {

class AutoPlayDriver;
class Card;
class ColorLayer;
class HeadlessSession;
class LevelList;

class DemoTableScreen : public Screen {
 public:
  explicit DemoTableScreen(const GameData& data);
  ~DemoTableScreen() override;

  bool stop() override;
  void destroy() override;

  // The level on the table (0 before the start).
  int level() const { return levelNumber; }

 protected:
  void build() override;
  void onTick(long long frameIndex) override;
  // The game on the table moves every tick (its clock runs); without the art there is none.
  std::int64_t idleTicks() const override { return session ? 0 : FrameUpdate::kQuietForever; }

 private:
  // What the table shows of one card of the board.
  struct CardView {
    NodePtr node;       // centred on the card, scaled to the card scale
    SpritePtr plate;    // under a formation card: open or covered
    SpritePtr glow;     // around a selected card
    SpritePtr face;
    double x = 0, y = 0;  // where the node is heading (its centre)
    int z = 0;            // drawing order once it has arrived
    bool inHand2 = false;
  };

  void buildTable();
  void beginLevel(int level);
  void endLevel();
  void clearCards();
  // Brings the cards on the table in line with the board, then the deck and the labels.
  void syncBoard();
  void syncHud();
  CardView makeCardView(const Card& card);
  void moveCardView(CardView& view, double x, double y, int z, int offset);
  void takeOff(CardView view, bool burned);
  void popScore(int amount, double x, double y);
  void showResult();
  void hideResult();

  GameData data;
  const LevelList* levels = nullptr;
  std::unique_ptr<HeadlessSession> session;
  std::unique_ptr<AutoPlayDriver> driver;
  int levelNumber = 0;
  int resultFramesLeft = 0;  // > 0 while a finished level's result is shown
  int shownScore = 0;        // the score the pops have accounted for
  int lastDeckCount = 0;     // cards in the deck at the previous look at the board
  bool artMissing = false;

  NodePtr cardLayer;
  std::vector<SpritePtr> pile;  // the card backs of the deck, bottom first
  BitmapLabelPtr deckCount;
  BitmapLabelPtr scoreLabel;
  BitmapLabelPtr clockLabel;
  LabelPtr levelLabel;
  NodePtr banner;
  LabelPtr bannerTitle;
  LabelPtr bannerDetail;
  std::map<int, CardView> cards;  // by card id
};

}  // namespace bw
