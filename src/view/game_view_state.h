#pragma once
// The game screen's state as named fields, for the automation runner's checks and for
// tools: the level, the engine's mode and clock, the score, the wallet, the board.
#include <string>
#include <utility>
#include <vector>

namespace bw {

class GameView;
struct ResultsVO;

// "level", "mode", "ticksLeft", "secondsLeft", "stopTicksLeft", "score", "shownScore",
// "shownSeconds", "deckCount", "deck", "cards", "selected", "input", "paused", "decided",
// "result" (none, won, lost), "hearts", "coins", "handlerType", "open" (the rules' open
// card ids), "deckIds" (the rules' deck, bottom first), "faces" (ID:SUIT.FACE of every card
// on the board, in whole-formation order); a list that is empty reads "-".
std::vector<std::pair<std::string, std::string>> describeGameScreen(const GameView& view);

// Ends the view's game with the given results as if the rules had handed them over: the
// engine is held (its clock and rules stand still) and the game controller takes the
// results (a heart for a loss, the end sounds, the result popup). "" when done, else why
// not (the game is not in play, or is decided already).
std::string finishGame(GameView& view, const ResultsVO& results);

// The game view on show, or null.
GameView* currentGameView();

}  // namespace bw
