#pragma once
// The rules' constant table: the formation grid, jewel thresholds, engine mode names,
// animation spans and waits (in ticks, which are also tween frames). The table's two
// live entries sit with their owners: USE_HARDCODED_DECK with the board handler that sets
// it (game/board_handler.h), the wallet record USER_DATA with the wallet (wallet/wallet.h).
#include <string_view>

namespace bw::State {

inline constexpr int LAYOUT_ROWS = 7;   // rows of the formation grid
inline constexpr int LAYOUT_COLS = 13;  // columns of the formation grid

// Match score from which a match earns jewel 1 (white), 2 (red), 3 (rainbow).
inline constexpr int JEWEL_1_SCORE_LEVEL = 800;
inline constexpr int JEWEL_2_SCORE_LEVEL = 1000;
inline constexpr int JEWEL_3_SCORE_LEVEL = 1500;

// Game engine modes.
inline constexpr std::string_view MODE_START_ALL = "modeStartAll";
inline constexpr std::string_view MODE_START_ROUND = "modeStartRound";
inline constexpr std::string_view MODE_PLAY = "modePlay";
inline constexpr std::string_view MODE_ENABLE = "modeEnable";
inline constexpr std::string_view MODE_WAIT = "modeWait";
inline constexpr std::string_view MODE_DEALING = "modeDealing";
inline constexpr std::string_view MODE_REMOVING_MATCH = "modeRemovingMatch";
inline constexpr std::string_view MODE_END_GAME = "modeEndGame";

// Animation spans.
inline constexpr int SPAN_ANIMATE_FLIP = 14;       // a card flip
inline constexpr int SPAN_BONUS_CARD_REMOVE = 4;   // between bonus cards flying off after a win
inline constexpr int SPAN_DEAL_CARD = 12;          // a card moving to the formation or a hand place
inline constexpr int SPAN_DEAL_CARD_FIRST = 11;    // a card flying off the table
inline constexpr int SPAN_REMOVE_CARD = 26;        // a matched card's removal

// Waits.
inline constexpr int WAIT_FIRST_DEAL = 5;
inline constexpr int WAIT_BEFORE_CLOSING_CURTAINS_WIN = 0;
inline constexpr int WAIT_BEFORE_CLOSING_CURTAINS_LOSE = 0;
inline constexpr int WAIT_BEFORE_OUTRO = 101;
inline constexpr int WAIT_REMOVE_BONUS_CARDS = 90;
inline constexpr int WAIT_ANIMATE_SCORE = 40;  // after a match that earned a jewel

}  // namespace bw::State
