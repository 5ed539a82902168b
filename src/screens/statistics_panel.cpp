/*
 * Reads the game log once into a shared snapshot and builds a panel that shows it: overall totals,
 * the daily deal's lines, and one played level with a chart of its scores. The button handlers
 * share that snapshot; an arrow moves its index and the whole panel is filled again from it,
 * without a new reading of the statistics. Closing goes through the screen's cover stack, by the
 * close button and the back handler alike. Watching a game hands its record over first and then
 * changes to the game state.
 */
#include "screens/statistics_panel.h"

#include <algorithm>
#include <vector>

#include "core/console.h"
#include "data/game_data.h"
#include "display/actions.h"
#include "display/button.h"
#include "display/color_layer.h"
#include "display/display.h"
#include "display/label.h"
#include "display/sprite.h"
#include "history/daily.h"
#include "history/game_log.h"
#include "history/watch_request.h"
#include "core/screen_state.h"
#include "core/state_machine.h"
#include "kit/screen.h"
#include "kit/text_child.h"
#include "kit/timing.h"
#include "locales/strings.h"
#include "sound/sound_master.h"

namespace bw {
namespace {

constexpr double kChartWidth = 300, kChartHeight = 196;
constexpr Color3 kField{226, 210, 176};
constexpr Color3 kBar{222, 160, 48};
constexpr Color3 kNewest{196, 64, 46};
constexpr Color3 kLine{120, 86, 40};
constexpr std::size_t kDailyDatesShown = 2;  // what fits the line

// The daily deal's lines: the days played and the streaks, then the bests of the latest
// dates, newest first ("12-25: 1,200 · 12-24: 980", numbers as the language writes them).
void fillDaily(const NodePtr& main, const history::DailySummary& d) {
  const bool any = !d.bestByDate.empty();
  textChild(*main, "dailyDays")
      ->setString(any ? strings::replace("STATS_DAILY_DAYS", {static_cast<int>(d.bestByDate.size()), d.streak,
                                                              d.longestStreak})
                      : strings::replace("STATS_DAILY_NONE"));
  std::string bests;
  std::size_t shown = 0;
  // Walks from the back, so the dates must be kept in ascending order for the newest to come
  // first.
  for (auto it = d.bestByDate.rbegin(); it != d.bestByDate.rend() && shown < kDailyDatesShown; ++it, ++shown) {
    // "2026-12-25" shown as "12-25": the year is plain from the streak.
    bests += (bests.empty() ? "" : " · ") + strings::replace("STATS_DAILY_DATE", {it->first.substr(5), it->second});
  }
  auto best = textChild(*main, "dailyBest");
  best->setString(any ? strings::replace("STATS_DAILY_BEST", {bests}) : std::string());
  // With no daily game the line is both emptied and hidden.
  best->setVisible(any);
}

ColorLayerPtr rect(const NodePtr& parent, Color3 color, double x, double y, double w, double h, int opacity = 255) {
  auto r = ColorLayer::create(color, opacity, w, h);
  // These rectangles are only drawing, so they must not keep touches from the nodes around them.
  r->setSwallowTouches(false);
  r->setPosition(x, y);
  parent->addChild(r);
  return r;
}

std::shared_ptr<Label> text(const NodePtr& parent, const std::string& s, double x, double y, double size, Color3 color) {
  auto l = Label::create(s, "bold", size);
  l->setColor(color);
  l->setPosition(x, y);
  parent->addChild(l);
  return l;
}

// What the open panel shows: the statistics and the level chosen.
struct Shown {
  history::Statistics stats;
  history::DailySummary daily;
  std::vector<int> levels;  // the levels played, in order
  // An index into `levels`, not a level number. It stays 0 when no level was played, so check that
  // `levels` is not empty before using it.
  std::size_t at = 0;       // the one shown
};

// Rewrites every text, button state and bar from `s`, so it serves the opening and each arrow
// press alike. Totals and daily lines come first, as they need no level.
void fill(const NodePtr& panel, const Shown& s) {
  const auto& t = s.stats.totals;
  const NodePtr main = panel->findChild("main");
  textChild(*main, "games")->setString(strings::replace("STATS_GAMES", {t.games}));
  textChild(*main, "wins")->setString(strings::replace("STATS_WINS", {t.wins, t.winPercent()}));
  textChild(*main, "streak")->setString(strings::replace("STATS_STREAK", {t.currentStreak, t.longestStreak}));
  textChild(*main, "time")->setString(strings::replace("STATS_TIME", {history::playTime(t.ticksPlayed)}));
  fillDaily(main, s.daily);
  const bool any = !s.levels.empty();
  for (const char* name : {"prevBtn", "nextBtn", "level", "plays", "levelWins", "best", "fastest", "stars",
                           "chartTitle", "chart"}) {
    if (NodePtr n = main->findChild(name)) n->setVisible(any);
  }
  main->findChild("empty")->setVisible(!any);
  auto watchBest = main->child<Button>("watchBestBtn");
  auto watchLast = main->child<Button>("watchLastBtn");
  // Shown greyed while there is no game to watch (none played, or its record unreadable).
  const auto watchable = [](std::int64_t id) { return id != 0 && history::gameLog().game(id).has_value(); };
  // `any` is tested first because the index into `levels` is valid only when there is one.
  watchBest->setEnabled(any && watchable(s.stats.levels.at(s.levels[s.at]).bestId));
  watchLast->setEnabled(any && watchable(s.stats.levels.at(s.levels[s.at]).lastId));
  if (!any) return;
  const int level = s.levels[s.at];
  const history::LevelStats& l = s.stats.levels.at(level);
  textChild(*main, "level")->setString(strings::replace("STATS_LEVEL", {level}));
  textChild(*main, "plays")->setString(strings::replace("STATS_PLAYS", {l.plays}));
  textChild(*main, "levelWins")->setString(strings::replace("STATS_LEVEL_WINS", {l.wins}));
  textChild(*main, "best")->setString(strings::replace("STATS_BEST", {l.bestScore}));
  // A tick count of 0 stands for a level without a win, which gets its own text instead of a time.
  textChild(*main, "fastest")
      ->setString(l.bestTicks > 0 ? strings::replace("STATS_FASTEST", {history::playTime(l.bestTicks)})
                                  : strings::replace("STATS_NO_WIN"));
  textChild(*main, "stars")->setString(strings::replace("STATS_STARS", {l.stars}));
  drawScoreChart(main->findChild("chart"), l, kChartWidth, kChartHeight);
  // One level played: nothing to choose.
  main->findChild("prevBtn")->setVisible(s.levels.size() > 1);
  // Comes after the loop that showed both arrows, and hides them again for a single level.
  main->findChild("nextBtn")->setVisible(s.levels.size() > 1);
}

}  // namespace

// Clears the chart and draws it anew from the back to the front: field, threshold lines with
// stars, bars, base line. The order matters, since later children lie over earlier ones.
void drawScoreChart(const NodePtr& chart, const history::LevelStats& level, double width, double height) {
  if (!chart) return;
  while (!chart->children().empty()) chart->removeChildAt(static_cast<int>(chart->children().size()) - 1);
  rect(chart, kField, 0, 0, width, height);
  const auto& scores = level.lastScores;
  // Starting from the three-star threshold keeps its line inside the chart when all scores are
  // lower, and gives a usable scale when there are no scores.
  int top = GameData::STAR_3;
  for (int v : scores) top = std::max(top, v);
  // Leaves room over the highest bar for its number. At height 196 that bar is 172 / 1.08, about
  // 159 high, and its label sits 9 above it.
  const double scale = (height - 24) / (top * 1.08);
  // The star thresholds, each with its stars at the left end.
  for (const auto& [points, stars] : {std::pair{GameData::STAR_2, 2}, std::pair{GameData::STAR_3, 3}}) {
    const double y = points * scale;
    rect(chart, kLine, 0, y, width, 1.5, 150);
    for (int i = 0; i < stars; ++i) {
      auto star = Sprite::create("map/star_full.png");
      star->setScale(0.6);
      // Stars stand at x 8, 19 and 30, within the 40 points at the left that the bars leave free.
      star->setPosition(8 + i * 11, y + 7);
      chart->addChild(star);
    }
  }
  // The width is shared among the full number of slots, not the scores present, so a few bars fill
  // from the left at their usual width.
  const std::size_t slots = history::Statistics::kLastScores;
  const double slot = (width - 40) / static_cast<double>(slots);
  for (std::size_t i = 0; i < scores.size(); ++i) {
    // A score of 0 still gets a bar 2 high, so the game can be seen.
    const double h = std::max(2.0, scores[i] * scale);
    // A margin of 15% of the slot on each side of a 70% bar; its middle, where the label goes, is
    // x plus 35%.
    const double x = 40 + slot * static_cast<double>(i) + slot * 0.15;
    const bool newest = i + 1 == scores.size();
    rect(chart, newest ? kNewest : kBar, x, 0, slot * 0.7, h);
    // A best score reached more than once is labelled at each bar; one older than these scores has
    // no bar to label.
    if (newest || scores[i] == level.bestScore) {
      text(chart, std::to_string(scores[i]), x + slot * 0.35, h + 9, 11, newest ? kNewest : kLine);
    }
  }
  // Drawn last so that it covers the feet of the bars.
  rect(chart, kLine, 0, 0, width, 2);
}

NodePtr openStatistics(int showLevel) {
  Screen* screen = Screen::current();
  if (!screen) return nullptr;
  auto shown = std::make_shared<Shown>();
  shown->stats = history::gameLog().statistics();
  shown->daily = history::dailySummary(history::gameLog().dailyGames(), history::today());
  for (const auto& [level, l] : shown->stats.levels) shown->levels.push_back(level);
  // The level asked for, else the level played last.
  for (std::size_t i = 0; i < shown->levels.size(); ++i) {
    if (shown->stats.levels.at(shown->levels[i]).lastId == shown->stats.lastId) shown->at = i;
  }
  // Runs second so that it overrides the choice above. With levels 3, 5, 9 and 9 played last,
  // asking for 5 moves the index from 2 to 1; asking for 0 leaves it at 2.
  for (std::size_t i = 0; i < shown->levels.size(); ++i) {
    if (shown->levels[i] == showLevel) shown->at = i;
  }
  NodePtr panel = display::newSprite("Statistics");
  panel->setAnchor(0.5, 0.5);
  panel->setPosition(Stage::kWidth / 2.0, Stage::kHeight / 2.0);
  const NodePtr main = panel->findChild("main");
  auto close = main->child<Button>("closeBtn");
  auto prev = main->child<Button>("prevBtn");
  auto next = main->child<Button>("nextBtn");
  CoverStack& covers = screen->covers();
  // The close handler is needed before the stack has given out an id, so both share this box,
  // which is filled when the panel is opened.
  auto id = std::make_shared<CoverStack::Id>(0);
  auto shut = [&covers, id] {
    // A second close, say by button and back key together, ends here without another click sound.
    if (!covers.isOpen(*id)) return;
    SoundMaster::playInFxChannel(SoundMaster::CLICK);
    covers.close(*id);
  };
  auto watchBest = main->child<Button>("watchBestBtn");
  auto watchLast = main->child<Button>("watchLastBtn");
  *id = covers.open({.parent = screen->root(),
                     .panel = panel,
                     .onBack = shut,
                     .buttons = {next, prev, watchBest, watchLast, close}});
  // Back to the screen the panel is on once the watched game is over.
  const int returnState = screen->name() == "WorldMap" ? GameState::WORLDMAP : GameState::INTRO;
  // Looks up the level at the press, so it follows the arrows.
  auto watch = [shown, returnState](bool best) {
    if (shown->levels.empty()) return;
    const int level = shown->levels[shown->at];
    const history::LevelStats& l = shown->stats.levels.at(level);
    const std::int64_t gameId = best ? l.bestId : l.lastId;
    // The record is fetched before any sound or state change; if it can't be read, the press does
    // nothing.
    auto game = history::gameLog().game(gameId);
    if (!game) return;
    SoundMaster::playInFxChannel(SoundMaster::CLICK);
    console::log("Statistics: watch game " + std::to_string(gameId) + " of level " + std::to_string(level) +
                 (best ? ", its best" : ", its last"));
    // The request must be in place before the state changes. The record is moved into it, so
    // `game` is not to be used afterwards.
    history::requestWatch({std::make_shared<const history::GameRecord>(std::move(*game)), returnState, level});
    SoundMaster::playGameMusic();
    changeState(GameState::GAME);
  };
  watchBest->onTouchUpInside([watch] { watch(true); });
  watchLast->onTouchUpInside([watch] { watch(false); });
  // The panel's own buttons hold this handler; a strong pointer here would make a cycle that keeps
  // the panel alive.
  std::weak_ptr<Node> weak = panel;
  auto step = [weak, shown](int by) {
    auto p = weak.lock();
    if (!p || shown->levels.size() < 2) return;
    SoundMaster::playInFxChannel(SoundMaster::CLICK);
    const auto n = static_cast<long>(shown->levels.size());
    // Wraps at both ends. The added n is needed because % keeps the minus sign: with 3 levels,
    // index 0 and step -1 give -1, then 2; index 2 and step 1 give 0.
    shown->at = static_cast<std::size_t>(((static_cast<long>(shown->at) + by) % n + n) % n);
    fill(p, *shown);
  };
  close->onTouchUpInside(shut);
  prev->onTouchUpInside([step] { step(-1); });
  next->onTouchUpInside([step] { step(1); });
  // Filled before the growing starts, so no unfilled texts show.
  fill(panel, *shown);
  panel->setScale(0);
  panel->runAction(scaleTo(Timing::HELP_SCALE_SECONDS, 1));
  console::log("Statistics: " + std::to_string(shown->stats.totals.games) + " games, " +
               std::to_string(shown->levels.size()) + " levels played");
  return panel;
}

}  // namespace bw
