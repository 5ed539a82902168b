#include "game/game_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "cards/card_ids.h"
#include "core/console.h"
#include "game/headless_session.h"
#include "services/audio.h"
#include "rules_fixtures.h"

namespace bw {
namespace {

using testing_rules::layoutText;

// Level 1 is the first level's line of four; the others are small boards for rigged hands.
const LevelList& fixtureLevels() {
  static const LevelList levels(std::vector<std::optional<std::string>>{
      layoutText({{4, 2}, {4, 5}, {4, 7}, {4, 9}}),          // 1
      layoutText({{7, 1}, {7, 3}, {7, 5}, {7, 7}}),          // 2: four open cards
      layoutText({{7, 2}, {7, 6}}),                          // 3: two open cards
      layoutText({{7, 1}, {7, 3}, {7, 5}}),                  // 4: three open cards
      layoutText({{6, 2}, {7, 1}, {7, 3}}),                  // 5: a covered card
  });
  return levels;
}

// A headless game that records every message with the tick it was sent in.
struct Play {
  explicit Play(int level, std::uint64_t seed = 7, bool showHelp = false)
      : game(fixtureLevels(), level, seed, GameData{}, showHelp) {
    setAudio(&audio);
    game.onMessage = [this](const Message& m) {
      sent.push_back({game.frameIndex(), std::string(m.type().name()), m});
    };
    game.start();
  }
  struct Sent {
    long long tick;
    std::string type;
    Message message;
  };
  void ticks(int n) {
    for (int i = 0; i < n; ++i) game.tick();
  }
  // Ticks until the first message of a type appears (at most `limit` ticks).
  const Sent* until(const std::string& type, int limit = 6000) {
    for (int i = 0; i < limit; ++i) {
      if (const Sent* s = last(type)) return s;
      game.tick();
    }
    return last(type);
  }
  const Sent* last(const std::string& type) const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
      if (it->type == type) return &*it;
    }
    return nullptr;
  }
  int count(const std::string& type) const {
    int n = 0;
    for (const auto& s : sent) n += s.type == type;
    return n;
  }
  std::vector<std::string> typesFrom(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < sent.size(); ++i) out.push_back(sent[i].type);
    return out;
  }
  // Gives the grid cards these face values, in whole-formation order, and empties the deck
  // when asked.
  void rig(const std::vector<int>& faces, bool emptyDeck = true) {
    BoardHandler& board = *game.engine().board_handler();
    const CardList cards = board.getLayout()->getWholeFormation();
    for (std::size_t i = 0; i < faces.size() && i < cards.size(); ++i) cards[i]->update(1, faces[i]);
    if (emptyDeck) board.getDeck()->clear();
  }
  int idAt(int row, int col) const { return game.engine().board_handler()->getLayout()->cardAt(row, col)->id; }
  void playToInput() {
    ASSERT_NE(until("enableInput", 20), nullptr);
  }

  ~Play() { setAudio(nullptr); }

  console::Capture quiet;
  RecordingAudio audio;
  HeadlessSession game;
  std::deque<Sent> sent;  // stable addresses: tests keep pointers while ticking on
};

TEST(GameEngine, FirstLevelFromStartToResults) {
  Play p(1);
  EXPECT_EQ(p.game.engine().getTicksLeft(), 30 + 150 * 30);
  // The game's start tells the view to build itself, then the engine shows the clock.
  ASSERT_EQ(p.typesFrom(0), (std::vector<std::string>{"gameStarted", "updateTicksLeft"}));
  EXPECT_EQ(p.sent[1].message.get("secondsLeft").asInt(), 151);

  p.ticks(1);  // tick 0
  EXPECT_EQ(p.game.engine().getMode(), State::MODE_START_ROUND);
  EXPECT_EQ(p.typesFrom(2), std::vector<std::string>{"updateTimeBonus"});
  EXPECT_EQ(p.sent[2].message.get("bonus").asInt(), 0);

  p.ticks(1);  // tick 1: the board is set up
  EXPECT_EQ(p.typesFrom(3), (std::vector<std::string>{"disableInput", "updateOpenCards", "newDeck", "newLayout",
                                                       "updateOpenCards"}));
  EXPECT_EQ(p.sent[4].message.get("openCardIds").asString(), "");
  EXPECT_EQ(p.last("newLayout")->message.get("layoutSize").asInt(), 2);
  EXPECT_EQ(p.last("newLayout")->message.get("round").asInt(), 1);
  EXPECT_EQ(p.last("updateOpenCards")->message.get("openCardIds").asString(), "2,1");
  EXPECT_EQ(p.game.engine().getMode(), State::MODE_WAIT);
  EXPECT_EQ(p.idAt(4, 2), 2);
  EXPECT_EQ(p.idAt(4, 5), 1);
  EXPECT_EQ(p.game.engine().scoreHandler().getLowestRow(), 4);

  p.ticks(4);  // ticks 2-5: the first wait
  EXPECT_EQ(p.count("enableInput"), 0);
  p.ticks(1);  // tick 6
  const auto* enable = p.last("enableInput");
  ASSERT_NE(enable, nullptr);
  EXPECT_EQ(enable->tick, 6);
  EXPECT_EQ(enable->message.get("openCardIds").asString(), "2,1");
  EXPECT_EQ(p.last("disableDeck")->tick, 6);  // the two-card deck is used up
  EXPECT_EQ(p.game.engine().getMode(), State::MODE_PLAY);
  EXPECT_EQ(p.game.engine().getTicksLeft(), 4530);
  p.ticks(1);  // tick 7: the clock's first tick
  EXPECT_EQ(p.game.engine().getTicksLeft(), 4529);

  p.game.touchCard(2);
  p.game.touchCard(1);
  p.ticks(1);  // tick 8: both touches; the match is recognised
  EXPECT_EQ(p.game.engine().getMode(), State::MODE_REMOVING_MATCH);
  EXPECT_EQ(p.game.engine().getToRemoveInMatch(), "2,1");
  p.ticks(1);  // tick 9: scored and removed
  const auto* removed = p.last("removeCardsWithId");
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(removed->message.get("ids").asString(), "2,1");
  EXPECT_EQ(removed->message.get("scores").asString(), "100,100");
  EXPECT_EQ(removed->message.get("bonus").asInt(), 0);
  EXPECT_EQ(removed->message.get("jewel").asInt(), 0);
  EXPECT_EQ(removed->message.get("highestRow").asInt(), 2);
  EXPECT_EQ(removed->message.get("matches").asInt(), 1);
  p.ticks(1);  // tick 10: won
  const auto* won = p.last("winRound");
  ASSERT_NE(won, nullptr);
  EXPECT_EQ(won->tick, 10);
  EXPECT_EQ(won->message.get("bonus").asInt(), 0);

  while (!p.game.finished() && p.game.frameIndex() < 300) p.ticks(1);
  ASSERT_TRUE(p.game.finished());
  EXPECT_EQ(p.game.frameIndex(), 10 + 1 + 101);  // endGame next tick, results 101 later
  const ResultsVO r = *p.game.results();
  EXPECT_EQ(r.score, 200);
  EXPECT_EQ(r.matchScore, 200);
  EXPECT_EQ(r.timeMatchScore, 0);
  EXPECT_EQ(r.clearanceBonus, 0);
  EXPECT_EQ(r.matches, 1);
  EXPECT_TRUE(r.wonGame);
}

TEST(GameEngine, HelpDialogOnTheFirstFirstLevelGame) {
  Play p(1, 7, /*showHelp=*/true);
  p.ticks(2);
  EXPECT_TRUE(p.game.helpDialogOpen());
  EXPECT_EQ(p.game.memoryStore().getInt("tipshow", 0), 1);
  p.ticks(30);
  EXPECT_EQ(p.count("enableInput"), 0);
  EXPECT_EQ(p.game.engine().getTicksLeft(), 4530);
  p.game.closeHelpDialog();
  const long long closedAt = p.game.frameIndex();
  ASSERT_NE(p.until("enableInput", 10), nullptr);
  EXPECT_EQ(p.last("enableInput")->tick, closedAt + 5);

  // A later first-level game finds "tipshow" set and starts at once.
  HeadlessSession again(fixtureLevels(), 1, 7, GameData{}, /*showHelp=*/true);
  again.memoryStore().setInt("tipshow", 1);
  again.start();
  for (int i = 0; i < 7; ++i) again.tick();
  EXPECT_FALSE(again.helpDialogOpen());
  EXPECT_TRUE(again.inputEnabled());
}

TEST(GameEngine, SelectionIsRefusedPastElevenAndMatchedAtEleven) {
  Play p(2);
  p.ticks(2);
  p.rig({7, 3, 4, 1});
  p.playToInput();
  const int seven = p.idAt(7, 1), three = p.idAt(7, 3), four = p.idAt(7, 5), one = p.idAt(7, 7);
  for (int id : {seven, three, four}) {
    p.game.touchCard(id);
    p.ticks(1);
  }
  // The refusal sounds once; the other sounds are the controller's select clicks.
  const auto effects = p.audio.effects();
  EXPECT_EQ(std::count(effects.begin(), effects.end(), "fx/negative.mp3"), 1);
  EXPECT_TRUE(p.quiet.contains("negative"));
  EXPECT_EQ(p.count("selectCard"), 2);
  EXPECT_EQ(p.game.engine().getTotalSelected(), 10);

  // Touching a selected card deselects it whatever the total; touching it again selects it.
  p.game.touchCard(three);
  p.ticks(1);
  EXPECT_EQ(p.count("deselectCard"), 1);
  p.game.touchCard(three);
  p.ticks(1);

  p.game.touchCard(one);
  p.ticks(1);
  EXPECT_EQ(p.game.engine().getMode(), State::MODE_REMOVING_MATCH);
  p.ticks(1);
  const auto* removed = p.last("removeCardsWithId");
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(removed->message.get("ids").asString(), cardIds::join(std::vector<int>{seven, three, one}));
  EXPECT_EQ(removed->message.get("scores").asString(), "100,100,100");
  EXPECT_EQ(p.game.engine().board_handler()->getNumberOfCardsInFormation(), 1);
}

TEST(GameEngine, TouchesOnNoCardOrACoveredCardSendNothing) {
  Play p(5);
  p.ticks(2);
  p.rig({5, 2, 4}, /*emptyDeck=*/false);
  p.playToInput();
  const std::size_t before = p.sent.size();
  p.game.touchCard(9999);
  p.game.touchCard(p.idAt(6, 2));  // covered by both bottom cards
  p.ticks(1);
  for (std::size_t i = before; i < p.sent.size(); ++i) EXPECT_EQ(p.sent[i].type, "updateTicksLeft");
}

TEST(GameEngine, DealHoldsTheClockAndReEnables) {
  Play p(3);
  p.playToInput();
  p.ticks(3);
  const int ticksBefore = p.game.engine().getTicksLeft();
  const std::size_t before = p.sent.size();
  p.game.touchDeck();
  p.ticks(1);  // tick T: the clock counts, then the deal
  const long long dealTick = p.game.frameIndex();
  EXPECT_EQ(p.typesFrom(before), (std::vector<std::string>{"updateTicksLeft", "unselectAllCards", "moveCard"}));
  EXPECT_EQ(p.game.engine().getMode(), State::MODE_DEALING);
  p.ticks(1);
  EXPECT_EQ(p.last("disableInput")->tick, dealTick + 1);
  p.ticks(4);
  EXPECT_EQ(p.last("enableInput")->tick, dealTick + 5);
  p.ticks(3);
  EXPECT_EQ(p.game.engine().getTicksLeft(), ticksBefore - 1 - 3);  // T counted; T+1..T+5 held; 3 after
}

TEST(GameEngine, ClearanceBonusAndItsWait) {
  const struct {
    int deck, hand, bonus, wait;
  } cases[] = {{3, 2, 5 * 700, 12}, {1, 2, 3 * 700, 4}, {0, 0, 0, 0}, {2, 0, 2 * 700, 8}, {0, 1, 700, 4}};
  for (const auto& c : cases) {
    Play p(3);
    p.ticks(2);
    p.rig({4, 7});
    BoardHandler& board = *p.game.engine().board_handler();
    board.getDeck()->clear();
    for (int i = 0; i < c.deck; ++i) board.getDeck()->push_back(Card::make(10, 3, 500 + i));
    if (c.hand > 0) board.getLayout()->setHand1(Card::make(10, 4, 600));
    if (c.hand > 1) board.getLayout()->setHand2(Card::make(10, 4, 601));
    p.playToInput();
    p.game.touchCard(p.idAt(7, 2));
    p.game.touchCard(p.idAt(7, 6));
    const auto* won = p.until("winRound", 10);
    ASSERT_NE(won, nullptr) << c.deck << "/" << c.hand;
    EXPECT_EQ(won->message.get("bonus").asInt(), c.bonus);
    auto deck = won->message.get("cardsInDeck").object<CardList>();
    auto hand = won->message.get("cardsInHand").object<CardList>();
    ASSERT_TRUE(deck && hand);
    EXPECT_EQ(deck.get(), board.getDeck().get());  // the shared deck list itself
    EXPECT_EQ(static_cast<int>(hand->size()), c.hand);
    const auto& tasks = p.game.taskManager().tasks();
    ASSERT_FALSE(tasks.empty());
    EXPECT_EQ(tasks.back().tick, won->tick + c.wait) << c.deck << "/" << c.hand;
    while (!p.game.finished() && p.game.frameIndex() < won->tick + 200) p.ticks(1);
    ASSERT_TRUE(p.game.finished());
    EXPECT_EQ(p.game.frameIndex(), won->tick + std::max(c.wait, 1) + 101);
    EXPECT_EQ(p.game.results()->clearanceBonus, c.bonus);
    EXPECT_EQ(p.game.results()->score, 200 + c.bonus);
    EXPECT_TRUE(p.game.results()->wonGame);
  }
}

TEST(GameEngine, TimeMatchBonusForAQuickSecondMatch) {
  Play p(2);
  p.ticks(2);
  p.rig({5, 6, 4, 7});
  p.playToInput();
  p.game.touchCard(p.idAt(7, 1));
  p.game.touchCard(p.idAt(7, 3));
  ASSERT_NE(p.until("removeCardsWithId", 5), nullptr);
  EXPECT_EQ(p.last("removeCardsWithId")->message.get("bonus").asInt(), 0);
  p.ticks(60);  // the second match is removed 62 ticks into the fresh window: 8 seconds left
  p.game.touchCard(p.idAt(7, 5));
  p.game.touchCard(p.idAt(7, 7));
  p.ticks(2);
  const auto* second = p.last("removeCardsWithId");
  EXPECT_EQ(second->message.get("bonus").asInt(), 120);
  EXPECT_EQ(second->message.get("matches").asInt(), 2);
  ASSERT_NE(p.until("winRound", 5), nullptr);
  while (!p.game.finished()) p.ticks(1);
  EXPECT_EQ(p.game.results()->timeMatchScore, 120);
  EXPECT_EQ(p.game.results()->score, 400 + 120);
}

TEST(GameEngine, LostWhenTheDeckIsEmptyAndNoGroupMakesEleven) {
  Play p(4);
  p.ticks(2);
  p.rig({2, 4, 6});
  ASSERT_NE(p.until("loseRound", 10), nullptr);
  EXPECT_EQ(p.last("loseRound")->tick, 6);
  EXPECT_EQ(p.count("enableInput"), 0);
  EXPECT_EQ(p.last("disableDeck")->tick, 6);
  while (!p.game.finished() && p.game.frameIndex() < 300) p.ticks(1);
  ASSERT_TRUE(p.game.finished());
  EXPECT_EQ(p.game.frameIndex(), 6 + 1 + 101);
  EXPECT_FALSE(p.game.results()->wonGame);
}

TEST(GameEngine, OutOfTime) {
  Play p(4);
  ASSERT_NE(p.until("gameOver"), nullptr);
  const long long overAt = p.last("gameOver")->tick;
  EXPECT_EQ(overAt, 7 + 4529 + 1);  // the step after the clock reaches 0
  EXPECT_EQ(p.game.engine().getTicksLeft(), 0);
  EXPECT_TRUE(p.quiet.containsSubstring("END GAME---------------------------- SCORE=0"));
  EXPECT_FALSE(p.game.inputEnabled());
  while (!p.game.finished()) p.ticks(1);
  EXPECT_EQ(p.game.frameIndex(), overAt + 1 + 101);
  EXPECT_FALSE(p.game.results()->wonGame);
  EXPECT_EQ(p.count("updateTicksLeft"), 1 + 4530);

  // The seconds shown are the ticks left rounded up to whole seconds.
  std::map<int, int> secondsAt;
  for (const auto& s : p.sent) {
    if (s.type != "updateTicksLeft") continue;
    const auto ticks = static_cast<int>(s.message.get("ticksLeft").asInt());
    secondsAt[ticks] = static_cast<int>(s.message.get("secondsLeft").asInt());
  }
  const std::pair<int, int> shown[] = {{4530, 151}, {4529, 151}, {4501, 151}, {4500, 150},
                                       {31, 2},     {30, 1},     {1, 1},       {0, 0}};
  for (const auto& [ticks, seconds] : shown) EXPECT_EQ(secondsAt.at(ticks), seconds) << ticks << " ticks left";
}

TEST(GameEngine, FrozenTimeHoldsTheClock) {
  for (int uses : {1, 2}) {
    Play p(3);
    p.playToInput();
    const int start = p.game.engine().getTicksLeft();
    for (int i = 0; i < uses; ++i) p.game.engine().stopTicksLeft += 5 * 30;
    p.ticks(150 * uses);
    EXPECT_EQ(p.game.engine().getTicksLeft(), start);
    p.ticks(10);
    EXPECT_EQ(p.game.engine().getTicksLeft(), start - 10);
  }
}

TEST(GameEngine, AFinishedGameIsDecidedOnceWhateverTheScreenSets) {
  Play p(3);
  p.ticks(2);
  p.rig({4, 7});
  p.playToInput();
  p.game.touchCard(p.idAt(7, 2));
  p.game.touchCard(p.idAt(7, 6));
  ASSERT_NE(p.until("winRound", 10), nullptr);
  for (int i = 0; i < 120; ++i) {
    // A pause opened and closed behind the result, a charm, stray touches.
    p.game.engine().setGameMode(i % 2 ? State::MODE_ENABLE : State::MODE_WAIT);
    if (i == 5) p.game.engine().setGameMode(State::MODE_DEALING);
    p.game.touchDeck();
    p.ticks(1);
  }
  EXPECT_EQ(p.count("winRound"), 1);
  EXPECT_EQ(p.count("loseRound"), 0);
  EXPECT_EQ(p.count("moveCard"), 0);
  EXPECT_TRUE(p.game.finished());
  EXPECT_EQ(p.game.resultsHandOvers(), 1);
  p.ticks(300);
  EXPECT_EQ(p.game.resultsHandOvers(), 1);
}

TEST(GameEngine, AMatchOnTheLastTickDoesNotRestartTheClock) {
  Play p(3);
  p.ticks(2);
  p.rig({4, 7});
  p.playToInput();
  while (p.game.engine().getTicksLeft() > 1) p.ticks(1);
  p.game.touchCard(p.idAt(7, 2));
  p.game.touchCard(p.idAt(7, 6));
  p.ticks(1);  // the clock reaches 0 in this step, the touches follow it
  EXPECT_EQ(p.game.engine().getMode(), State::MODE_END_GAME);
  while (!p.game.finished() && p.game.frameIndex() < 5000) p.ticks(1);
  ASSERT_TRUE(p.game.finished());
  EXPECT_EQ(p.count("removeCardsWithId"), 0);
  EXPECT_EQ(p.count("gameOver"), 1);
  EXPECT_FALSE(p.game.results()->wonGame);
  EXPECT_EQ(p.game.engine().getTicksLeft(), 0);
}

TEST(GameEngine, APauseHoldsPendingWaitsUntilResume) {
  Play p(3);
  p.playToInput();
  p.game.touchDeck();
  p.ticks(2);  // dealt, then the dealing step starts its 4-tick wait
  p.game.engine().setGameMode(State::MODE_WAIT);
  const int held = p.game.engine().getTicksLeft();
  const int enables = p.count("enableInput");
  p.ticks(20);
  EXPECT_EQ(p.game.engine().getMode(), State::MODE_WAIT);
  EXPECT_EQ(p.count("enableInput"), enables);
  EXPECT_EQ(p.game.engine().getTicksLeft(), held);
  p.game.engine().setGameMode(State::MODE_ENABLE);
  p.ticks(1);
  EXPECT_EQ(p.count("enableInput"), enables + 1);
  EXPECT_EQ(p.game.engine().getMode(), State::MODE_PLAY);

  // A pause between a completed selection and its removal: the resume removes it.
  p.ticks(1);
  BoardHandler& board = *p.game.engine().board_handler();
  board.getLayout()->cardAt(7, 2)->update(1, 4);
  board.getLayout()->cardAt(7, 6)->update(1, 7);
  board.unselectAllCards();
  p.game.touchCard(p.idAt(7, 2));
  p.game.touchCard(p.idAt(7, 6));
  p.ticks(1);
  ASSERT_EQ(p.game.engine().getMode(), State::MODE_REMOVING_MATCH);
  p.game.engine().setGameMode(State::MODE_WAIT);
  p.ticks(5);
  p.game.engine().setGameMode(State::MODE_DEALING);  // a hammer blow lands behind the pause too
  EXPECT_EQ(p.count("removeCardsWithId"), 0);
  p.game.engine().setGameMode(State::MODE_ENABLE);
  p.ticks(1);
  EXPECT_EQ(p.count("removeCardsWithId"), 1);
}

TEST(GameEngine, AHammerBlowLandingBehindAPauseWaitsForTheResume) {
  Play p(3);
  p.playToInput();
  p.game.engine().setGameMode(State::MODE_WAIT);     // the pause panel opens
  p.game.engine().setGameMode(State::MODE_DEALING);  // the hammer's blow lands meanwhile
  const int held = p.game.engine().getTicksLeft();
  const int enables = p.count("enableInput");
  p.ticks(20);
  EXPECT_EQ(p.game.engine().getMode(), State::MODE_WAIT);
  EXPECT_EQ(p.game.engine().getTicksLeft(), held);
  EXPECT_EQ(p.count("enableInput"), enables);
  p.game.engine().setGameMode(State::MODE_ENABLE);  // resumed: the deal's step and wait follow
  p.ticks(1);
  EXPECT_EQ(p.game.engine().getMode(), State::MODE_WAIT);
  p.ticks(4);
  EXPECT_EQ(p.count("enableInput"), enables + 1);
  EXPECT_EQ(p.game.engine().getMode(), State::MODE_PLAY);
  EXPECT_EQ(p.game.engine().getTicksLeft(), held);
}

TEST(GameEngine, AWaitCutShortByAQuickResumeEndsNothingLater) {
  // A dialog opened and closed within a deal's wait resumes play at once; the wait it cut
  // short must not, when it runs out, drop a match that waits for its removal.
  Play p(3);
  p.ticks(2);
  p.rig({4, 7}, /*emptyDeck=*/false);
  p.playToInput();
  p.game.touchDeck();
  p.ticks(2);  // dealt, then the dealing step starts its 4-tick wait
  p.game.engine().setGameMode(State::MODE_WAIT);
  p.ticks(1);
  p.game.engine().setGameMode(State::MODE_ENABLE);
  p.ticks(1);
  ASSERT_EQ(p.game.engine().getMode(), State::MODE_PLAY);
  p.game.touchCard(p.idAt(7, 2));
  p.game.touchCard(p.idAt(7, 6));
  p.ticks(1);  // the deal's wait would have run out on the next tick
  ASSERT_EQ(p.game.engine().getMode(), State::MODE_REMOVING_MATCH);
  p.ticks(1);
  EXPECT_EQ(p.count("removeCardsWithId"), 1);
  EXPECT_EQ(p.game.engine().board_handler()->getNumberOfCardsInFormation(), 0);
}

TEST(GameEngine, ALevelBeyondTheListPlaysTheFallbackLayout) {
  Play p(99);
  ASSERT_NE(p.until("newLayout", 5), nullptr);
  EXPECT_TRUE(p.quiet.containsSubstring("level 99 is not in the level list"));
  EXPECT_EQ(p.last("newLayout")->message.get("layoutSize").asInt(), 1);
  EXPECT_NE(p.game.engine().board_handler()->getLayout()->cardAt(1, 7), nullptr);
}

TEST(GameEngine, SameSeedSameGame) {
  std::vector<int> decks[2];
  for (int i = 0; i < 2; ++i) {
    Play p(2, 1234);
    p.ticks(2);
    for (const auto& card : *p.game.engine().board_handler()->getDeck()) decks[i].push_back(card->id);
  }
  EXPECT_EQ(decks[0], decks[1]);
  EXPECT_EQ(decks[0].size(), 48u);
}

}  // namespace
}  // namespace bw
