#pragma once
// The game screen's state as named fields, for the automation runner's checks and for
// tools: the level, the engine's mode and clock, the score, the wallet, the board.
#include <string>
#include <utility>
#include <vector>

namespace bw {

class GameView;

// "level", "mode", "ticksLeft", "secondsLeft", "stopTicksLeft", "score", "shownScore",
// "shownSeconds", "deckCount", "deck", "cards", "selected", "input", "paused", "decided",
// "result" (none, won, lost), "hearts", "coins", "handlerType".
std::vector<std::pair<std::string, std::string>> describeGameScreen(const GameView& view);

// The game view on show, or null.
GameView* currentGameView();

}  // namespace bw
