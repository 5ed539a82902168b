#include "designer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "first_levels.h"

namespace bw::design {
namespace {

int episodeOf(int level) { return (level - 1) / 10 + 1; }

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
  const int episodes = (levels + 9) / 10;
  const int episode = episodeOf(level);
  const int place = (level - 1) % 10;  // 0..9 within the episode
  const double progress = episodes > 2 ? (episode - 2) / static_cast<double>(episodes - 2) : 0;
  double target = 0.85 - 0.60 * progress;
  target -= 0.04 * (place - 4.5) / 4.5;  // the episode grows harder towards its end
  if (place == 4) target += 0.05;        // breather
  if (place == 9) target -= 0.04;        // the episode's last level is its hardest
  return std::clamp(target, 0.05, 0.95);
}

std::vector<Mask> candidatesFor(int level, std::string* familyName) {
  const auto& all = families();
  const int episode = episodeOf(level);
  const int place = (level - 1) % 10;
  // Ten different families per episode, in an order that moves with the episode.
  const Family& family = all[static_cast<std::size_t>(5 * place + 4 * episode) % all.size()];
  if (familyName) *familyName = family.name;
  const int rows = rowsFor(level);
  std::vector<Mask> out;
  // The shape as drawn, then (for variety when an earlier level took those) drawn a row
  // shorter and lowered by one, then mirrored.
  for (int form = 0; form < 4; ++form)
  for (int step = 0; step < 8; ++step) {
    const bool lowered = form % 2 == 1;
    const int drawn = lowered ? rows - 1 : rows;
    Mask base = cropped(family.build(step, drawn, level), drawn);
    if (lowered) base = shiftedDown(base, 1);
    if (base.count() == 0) continue;
    if ((level % 2 == 1) != (form >= 2)) base = mirrored(base);
    Mask previous;
    for (int extra = 0; extra <= 14; extra += 2) {
      Mask m = stacked(base, extra, rows);
      if (extra > 0 && m == previous) break;  // nothing left to stack
      previous = m;
      if (m.count() < 10 || m.count() > 48) continue;
      if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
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
      std::vector<Mask> candidates = candidatesFor(n, &level.family);
      // Skip shapes an earlier level already uses, as long as others are left.
      std::vector<Mask> fresh;
      for (const Mask& m : candidates) {
        bool used = std::any_of(levels.begin(), levels.end(),
                                [&](const Level& l) { return l.mask == m; });
        if (!used) fresh.push_back(m);
      }
      if (!fresh.empty()) candidates = std::move(fresh);
      double bestGap = 2;
      for (const Mask& m : candidates) {
        const double rate = judge(m);
        if (rate <= 0) continue;  // every level must be winnable
        const double gap = std::abs(rate - level.target);
        if (gap < bestGap) {
          bestGap = gap;
          level.mask = m;
          level.measured = rate;
        }
      }
      if (level.mask.count() == 0 && !candidates.empty()) {
        // No candidate was won at all: keep the smallest, the tool's table shows it.
        level.mask = candidates.front();
      }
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
