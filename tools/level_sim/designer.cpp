#include "designer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>

#include "first_levels.h"

namespace bw::design {
namespace {

int episodeOf(int level) { return (level - 1) / 10 + 1; }

// Levels get bigger over the episodes: at least 10 slots in the second, 17 in the last.
int minSlotsFor(int level) { return 10 + (episodeOf(level) - 2) / 3; }

// The candidates worth playing: those no earlier level uses and big enough for the
// episode; failing that the largest unused ones of the family; failing that all.
std::vector<Mask> pool(const std::vector<Mask>& candidates, const std::vector<Level>& earlier, int level) {
  std::vector<Mask> fresh;
  for (const Mask& m : candidates) {
    bool used = std::any_of(earlier.begin(), earlier.end(), [&](const Level& l) { return l.mask == m; });
    if (!used) fresh.push_back(m);
  }
  if (fresh.empty()) return candidates;
  std::vector<Mask> bigEnough;
  for (const Mask& m : fresh)
    if (m.count() >= minSlotsFor(level)) bigEnough.push_back(m);
  if (!bigEnough.empty()) return bigEnough;
  int largest = 0;
  for (const Mask& m : fresh) largest = std::max(largest, m.count());
  for (const Mask& m : fresh)
    if (m.count() == largest) bigEnough.push_back(m);
  return bigEnough;
}

// Rows a level may use: five in the early episodes, six in the middle ones, all seven
// later; every fourth level of an episode is one row shorter for a change of shape.
int rowsFor(int level) {
  const int episode = episodeOf(level);
  int rows = episode <= 6 ? 5 : (episode <= 12 ? 6 : 7);
  if ((level - 1) % 10 == 3 && rows > 5) --rows;
  return rows;
}

Mask cropped(const Mask& m, int rows) {
  Mask out = m;
  for (int r = rows + 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) out.set(r, c, false);
  return out;
}

}  // namespace

double targetWinRate(int level, int levels) {
  const int first = DesignOptions{}.firstDesigned;
  const double progress = levels > first ? std::clamp((level - first) / static_cast<double>(levels - first), 0.0, 1.0) : 0;
  const int place = (level - 1) % 10;  // 0..9 within the episode
  const double target = 0.65 - 0.40 * progress + 0.03 * (1 - 2 * place / 9.0);
  return std::clamp(target, 0.05, 0.95);
}

std::size_t familyFor(int level) {
  const int episode = episodeOf(level);
  const int place = (level - 1) % 10;
  // Ten different families per episode, in an order that moves with the episode.
  return static_cast<std::size_t>(5 * place + 4 * episode) % families().size();
}

std::vector<std::size_t> spareFamilies(int level) {
  const int first = (episodeOf(level) - 1) * 10 + 1;
  std::vector<std::size_t> spare;
  for (std::size_t f = 0; f < families().size(); ++f) {
    bool used = false;
    for (int l = first; l < first + 10; ++l) used = used || familyFor(l) == f;
    if (!used) spare.push_back(f);
  }
  return spare;
}

std::vector<Mask> candidatesFor(int level, std::size_t familyIndex, bool shallower) {
  const Family& family = families()[familyIndex % families().size()];
  const int rows = rowsFor(level);
  std::vector<Mask> out;
  auto add = [&out](const Mask& m) {
    if (m.count() > 0 && m.count() <= 48 && std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
  };
  // The shape as drawn, then drawn a row shorter and lowered by one (for variety when an
  // earlier level took those), then both mirrored; the shallower forms are drawn two and
  // three rows shorter and lowered to the bottom. Each in every size of the family,
  // lightened at the top, deepened by stacks, or laid on one or two floors.
  const std::vector<int> shorter = shallower ? std::vector<int>{2, 3} : std::vector<int>{0, 1};
  for (int mirror = 0; mirror < 2; ++mirror)
    for (int by : shorter)
      for (int step = 0; step < 18; ++step) {
        const int drawn = rows - by;
        if (drawn < 3) continue;
        Mask base = cropped(family.build(step, drawn, level), drawn);
        if (by > 0) base = shiftedDown(base, by);
        if (base.count() == 0) continue;
        if ((level % 2 == 1) != (mirror == 1)) base = mirrored(base);
        // A picture loses its shape when thinned: pictures are only deepened or laid on floors.
        const bool picture = std::string_view(family.name) == "drawing";
        for (int thin : {0, 2, 4, 6})
          for (int extra : {0, 4, 8, 12})
            for (int floors : {0, 1, 2}) {
              if (picture && thin > 0) continue;
              Mask m = stacked(thinned(base, thin), extra, rows);
              for (int f = 0; f < floors; ++f) m = withFloor(m, rows - f);
              add(m);
            }
      }
  return out;
}

std::vector<Level> designLevels(const DesignOptions& options, const Judge& judge,
                                const std::function<void(int, const Level&)>& progress) {
  std::vector<Level> levels;
  const auto& first = firstLevels();
  for (int n = 1; n <= options.levels; ++n) {
    Level level;
    if (n < options.firstDesigned && n <= static_cast<int>(first.size())) {
      level.mask = fromArt(first[static_cast<std::size_t>(n - 1)]);
      level.family = "hand-drawn";
    } else {
      level.target = targetWinRate(n, options.levels);
      auto gap = [&](double rate) { return rate <= 0 ? 2.0 : std::abs(rate - level.target); };
      // The nearest candidate of one family, in rounds: every candidate is played a few
      // games, the nearest few are played on (their earlier games counted), and so on;
      // the last round's nearest is taken. Playing on in rounds keeps a candidate that
      // was lucky in a few games from being taken on that luck. Every level must be
      // winnable, so a rate of 0 never wins.
      auto bestOfFamily = [&](std::size_t familyIndex, bool shallower) {
        Level best = level;
        best.family = families()[familyIndex].name;
        std::vector<Mask> alive = pool(candidatesFor(n, familyIndex, shallower), levels, n);
        std::vector<int> wins(alive.size(), 0);
        int played = 0;
        std::vector<double> rates;
        for (const DesignOptions::Round& round : options.rounds) {
          const int games = std::max(round.games, played + 1);
          const std::vector<int> more = judge(n, alive, played, games - played);
          rates.assign(alive.size(), 0);
          for (std::size_t i = 0; i < alive.size(); ++i) rates[i] = static_cast<double>(wins[i] += more[i]) / games;
          played = games;
          std::vector<std::size_t> order(alive.size());
          for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
          std::stable_sort(order.begin(), order.end(),
                           [&](std::size_t a, std::size_t b) { return gap(rates[a]) < gap(rates[b]); });
          order.resize(std::min(order.size(), std::max<std::size_t>(1, round.keep)));
          std::vector<Mask> nextAlive;
          std::vector<int> nextWins;
          for (std::size_t i : order) {
            nextAlive.push_back(alive[i]);
            nextWins.push_back(wins[i]);
          }
          alive = std::move(nextAlive);
          wins = std::move(nextWins);
        }
        if (!alive.empty()) {
          best.mask = alive.front();
          best.measured = static_cast<double>(wins.front()) / played;
        }
        return best;
      };
      level = bestOfFamily(familyFor(n), false);
      // A family that cannot come near the target (towers never get very hard) gives the
      // level to one of the families the episode does not use yet.
      const int episodeStart = (n - 1) / 10 * 10 + 1;
      for (std::size_t spare : spareFamilies(n)) {
        if (gap(level.measured) <= options.tolerance) break;
        // A spare already given to an earlier level of this episode stays with it.
        const bool taken = std::any_of(levels.begin() + (episodeStart - 1), levels.end(),
                                       [&](const Level& l) { return l.family == families()[spare].name; });
        if (taken) continue;
        Level other = bestOfFamily(spare, false);
        if (gap(other.measured) < gap(level.measured) || level.mask.count() == 0) level = other;
      }
      // Still far off (every form of these families is too hard): the shallower forms
      // of the level's own family, then of the spares still free.
      if (gap(level.measured) > options.farOff) {
        std::vector<std::size_t> tries{familyFor(n)};
        for (std::size_t spare : spareFamilies(n)) tries.push_back(spare);
        for (std::size_t f : tries) {
          if (gap(level.measured) <= options.tolerance) break;
          const bool taken = f != familyFor(n) &&
                             std::any_of(levels.begin() + (episodeStart - 1), levels.end(),
                                         [&](const Level& l) { return l.family == families()[f].name; });
          if (taken) continue;
          Level other = bestOfFamily(f, true);
          if (other.mask.count() > 0 && gap(other.measured) < gap(level.measured)) level = other;
        }
      }
      // A family with nothing to draw in these rows (the pictures need seven) and no
      // spare left: the first family that draws something.
      for (std::size_t f = 0; f < families().size() && level.mask.count() == 0; ++f) level = bestOfFamily(f, false);
    }
    levels.push_back(level);
    if (progress) progress(n, levels.back());
  }
  return levels;
}

std::string toJson(const std::vector<Level>& levels) {
  std::string out = "[\n";
  for (std::size_t i = 0; i < levels.size(); ++i) {
    out += "  {\"layout\": \"" + toLayout(levels[i].mask) + "\"}";
    out += i + 1 < levels.size() ? ",\n" : "\n";
  }
  out += "]\n";
  return out;
}

}  // namespace bw::design
