/*
 * Connects the level tools to the game's own code. It reads and checks level lists, converts
 * layouts to masks, and wraps a single layout in a list that the game's automatic player can run.
 * Paces are looked up by name, and playLevel uses one to choose the kind of player and returns the
 * result as an Outcome.
 */
#include "level_list.h"

#include <cstdlib>

#include "core/console.h"
#include "data/card_layout.h"
#include "game/auto_play.h"

namespace bw::sim {

// All or nothing: one bad level empties the result, so index 0 is reliably level 1.
std::vector<std::string> readLevelList(const std::string& path, std::string* error) {
  std::vector<std::string> layouts;
  LevelList list = LevelList::loadFile(path);
  if (!list.loadedFromSource()) {
    if (error) *error = "cannot read the level list " + path;
    return layouts;
  }
  for (int level = 1; level <= list.size(); ++level) {
    auto text = list.layoutOf(level);
    if (!text || !CardLayout::makeFormation(*text)) {
      if (error) *error = path + ": level " + std::to_string(level) + " has no valid layout";
      return {};
    }
    layouts.push_back(*text);
  }
  return layouts;
}

// Formation cells count from 0 and mask cells from 1; an invalid layout gives an empty mask.
design::Mask maskOf(const std::string& layout) {
  design::Mask m;
  auto cells = CardLayout::makeFormation(layout);
  if (!cells) return m;
  for (std::size_t r = 0; r < cells->size(); ++r)
    for (std::size_t c = 0; c < (*cells)[r].size(); ++c)
      if ((*cells)[r][c] == 1) m.set(static_cast<int>(r + 1), static_cast<int>(c + 1));
  return m;
}

// Earlier levels stay empty: level 12 makes 12 entries with only the last filled. `level` must be
// at least 1, or back() has no element.
LevelList listWithLevel(int level, const std::string& layout) {
  std::vector<std::optional<std::string>> layouts(static_cast<std::size_t>(level));
  layouts.back() = layout;
  return LevelList(std::move(layouts));
}

// A null `human` marks the fast pace, the only one whose `touchTicks` playLevel uses.
std::optional<Pace> paceNamed(std::string_view name, int touchTicks) {
  if (name == kFastPace) return Pace{std::string(name), touchTicks, nullptr};
  if (const HumanPace* human = findHumanPace(name)) return Pace{std::string(name), touchTicks, human};
  return std::nullopt;
}

std::vector<Pace> allPaces(int touchTicks) {
  std::vector<Pace> paces{*paceNamed(kFastPace, touchTicks)};
  // Keeps a pointer to the element, so what humanPaces() returns must outlive these paces.
  for (const HumanPace& human : humanPaces()) paces.push_back(Pace{std::string(human.name), touchTicks, &human});
  return paces;
}

namespace {

Outcome outcomeOf(const AutoPlayOutcome& game) {
  Outcome o;
  // An unfinished game never counts as won.
  o.won = game.finished && game.won;
  o.score = game.score;
  o.cardsLeft = game.cardsLeft;
  o.secondsLeft = game.ticksLeft / 30.0;
  o.deals = game.deals;
  o.matches = game.matches;
  return o;
}

}  // namespace

Outcome playLevel(const LevelList& levels, int level, std::uint64_t seed, int touchTicks) {
  return outcomeOf(autoPlayLevel(levels, level, seed, touchTicks));
}

Outcome playLevel(const LevelList& levels, int level, std::uint64_t seed, const Pace& pace) {
  return pace.human ? outcomeOf(autoPlayLevel(levels, level, seed, *pace.human))
                    : playLevel(levels, level, seed, pace.touchTicks);
}

// Accepts 1 to 1000000 with nothing after the digits, so "24x" fails; on failure `out` keeps its
// earlier value.
bool parsePositive(const char* text, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 1 || v > 1000000) return false;
  out = static_cast<int>(v);
  return true;
}

// Discards console output from here until the destructor, so keep the object alive while games are
// played.
QuietConsole::QuietConsole() { console::setSink([](std::string_view) {}); }
QuietConsole::~QuietConsole() { console::setSink({}); }

}  // namespace bw::sim
