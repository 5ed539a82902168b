#pragma once
// The tuning record of the game: match scores, the game clock, the positions of the
// formation, deck and hand places on the 800 by 480 screen, and the star thresholds.
// Made once per run and only read afterwards.
#include <iterator>

namespace bw {

struct GameData {
  // Score of a matched card by its row index (0 = seventh row above the bottom, 6 = bottom).
  int SCORE_MATCH_ROW_0 = 700;
  int SCORE_MATCH_ROW_1 = 600;
  int SCORE_MATCH_ROW_2 = 500;
  int SCORE_MATCH_ROW_3 = 400;
  int SCORE_MATCH_ROW_4 = 300;
  int SCORE_MATCH_ROW_5 = 200;
  int SCORE_MATCH_ROW_6 = 100;
  int SCORE_MATCH_HAND = 50;        // a matched card from a hand place
  int SCORE_CLEARANCE_BONUS = 700;  // per card left in the deck and on the hand places
  int SCORE_TIME_BONUS = 150;       // largest time-match bonus

  // A won game earns two stars from STAR_2 points on, three from STAR_3 on, else one.
  static constexpr int STAR_2 = 20000;
  static constexpr int STAR_3 = 28000;

  int playbackSpeedup = 1;             // game speed factor
  int tickRate = 30 * playbackSpeedup;  // ticks per second of the game clock
  int timeLimit = 150;                 // seconds on the clock at the start
  int extraStartTicks = 30;            // ticks added to the clock at the start
  int scoreBonusCountdownTime = 10;    // seconds of the time-match window

  // Screen place of grid cell (row r, column c): x = startX + c * colSpacing,
  // y = startY + r * rowSpacing.
  double formationStartX = 50;
  double formationStartY = 530;
  double formationRowSpacing = -47;
  double formationColSpacing = 45;
  double cardScale = 0.9;
  double deckX = 280;
  double deckY = 136;     // also the y of both hand places
  double deckSlot1X = 370;
  double deckSlot2X = 460;

  // The score of a matched card by row index 0..6; 0 outside.
  int scoreForRowIndex(int index) const {
    static constexpr int GameData::*kRowScores[] = {
        &GameData::SCORE_MATCH_ROW_0, &GameData::SCORE_MATCH_ROW_1, &GameData::SCORE_MATCH_ROW_2,
        &GameData::SCORE_MATCH_ROW_3, &GameData::SCORE_MATCH_ROW_4, &GameData::SCORE_MATCH_ROW_5,
        &GameData::SCORE_MATCH_ROW_6,
    };
    if (index < 0 || index >= static_cast<int>(std::size(kRowScores))) return 0;
    return this->*kRowScores[index];
  }
};

}  // namespace bw
