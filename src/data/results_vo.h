#pragma once
// The results of one game, handed from the rules to the game controller at the end.
namespace bw {

struct ResultsVO {
  int score = 0;
  int clearanceBonus = 0;
  int timeMatchScore = 0;
  int matchScore = 0;  // score earned by the cards of matches
  int matches = 0;
  int jewels_level_1 = 0;
  int jewels_level_2 = 0;
  int jewels_level_3 = 0;
  bool wonGame = false;
};

}  // namespace bw
