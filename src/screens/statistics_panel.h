#pragma once
// The statistics, over the screen on show (the title's and the map's chart buttons): the
// totals of every game recorded (games, wins and the rate, the winning streak and the
// longest, the time played), one level's record (played, won, best score, fastest win,
// stars), a chart of its last scores against the star thresholds, drawn here, and the
// daily deal's days played, streaks and the bests of its latest dates. The
// arrow buttons (and the keyboard's focus ring over them, Enter) choose among the levels
// played; Escape or the close button closes it. It reads the history's running totals once when it opens.
#include <memory>

#include "display/node.h"
#include "history/statistics.h"

namespace bw {

// Opens the panel on the current screen with the history's games; the level shown first
// is `level` when it was played, else the one played last. Its "watch" buttons play the
// shown level's best game or its last one (the chart's newest bar) in the game screen, on
// a copy of the saved game in memory, and come back to the panel at that level.
// Returns the panel (null when no screen is on show).
NodePtr openStatistics(int level = 0);

// The chart of a level's last scores: bars on a field `width` x `height` with the two and
// three-star thresholds as lines, the newest bar in its own colour. Drawn into `chart`
// (its children replaced).
void drawScoreChart(const NodePtr& chart, const history::LevelStats& level, double width, double height);

}  // namespace bw
