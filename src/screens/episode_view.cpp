#include "screens/episode_view.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "display/display.h"
#include "display/sprite.h"
#include "locales/strings.h"
#include "screens/map_nodes.h"
#include "screens/world_map.h"

namespace bw {

namespace {

constexpr std::array<EpisodeTheme, 4> kThemes = {{
    {"SceneryMeadow", {250, 236, 200}},
    {"SceneryAutumn", {255, 222, 170}},
    {"SceneryWinter", {150, 178, 214}},
    {"SceneryDesert", {255, 236, 214}},
}};

constexpr const char* kTrailStone = "map/trail_stone.png";
constexpr double kStoneSpacing = 19;  // points of trail between two stones
constexpr double kButtonClearance = 30;  // no stone closer than this to a button's centre
constexpr double kBridgeHalfWidth = 40;  // the bridge over the river between two episodes

Point centreOf(const Node& node) {
  const Rect box = node.boundingBox();
  return {box.x + box.width / 2, box.y + box.height / 2};
}

Point catmullRom(const Point& p0, const Point& p1, const Point& p2, const Point& p3, double t) {
  const double t2 = t * t, t3 = t2 * t;
  auto axis = [&](double a, double b, double c, double d) {
    return 0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (3 * b - a - 3 * c + d) * t3);
  };
  return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)};
}

// Stones along a smooth curve through the buttons, from the last button of the episode
// before to the first of the episode after; only those on this episode's ground are kept,
// and none on the bridges at its ends. Returns the height at which the trail crosses the
// episode's left edge (where its bridge goes), when it comes from the episode before.
std::optional<double> layTrail(const NodePtr& trail, const std::vector<Point>& buttons, bool before, bool after,
                               Color3 tint) {
  std::optional<double> crossing;
  if (buttons.empty()) return crossing;
  std::vector<Point> points;
  if (before) points.push_back({buttons.back().x - WorldMap::EPISODE_WIDTH, buttons.back().y});
  points.insert(points.end(), buttons.begin(), buttons.end());
  if (after) points.push_back({buttons.front().x + WorldMap::EPISODE_WIDTH, buttons.front().y});
  auto clearOfButtons = [&](Point p) {
    for (const Point& b : points) {
      if (std::hypot(p.x - b.x, p.y - b.y) < kButtonClearance) return false;
    }
    return true;
  };
  double untilNext = kStoneSpacing / 2;
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    const Point& p0 = points[k == 0 ? 0 : k - 1];
    const Point& p3 = points[k + 2 < points.size() ? k + 2 : k + 1];
    Point previous = points[k];
    constexpr int kSteps = 48;
    for (int s = 1; s <= kSteps; ++s) {
      const Point p = catmullRom(p0, points[k], points[k + 1], p3, static_cast<double>(s) / kSteps);
      if (before && !crossing && previous.x < 0 && p.x >= 0) crossing = p.y;
      untilNext -= std::hypot(p.x - previous.x, p.y - previous.y);
      previous = p;
      if (untilNext > 0) continue;
      untilNext += kStoneSpacing;
      const bool onBridge = (before && p.x < kBridgeHalfWidth) || (after && p.x > WorldMap::EPISODE_WIDTH - kBridgeHalfWidth);
      if (p.x < 0 || p.x >= WorldMap::EPISODE_WIDTH || onBridge || !clearOfButtons(p)) continue;
      auto stone = Sprite::create(kTrailStone);
      stone->setPosition(p);
      stone->setColor(tint);
      trail->addChild(stone);
    }
  }
  return crossing;
}

}  // namespace

int episodeThemeCount() { return static_cast<int>(kThemes.size()); }

const EpisodeTheme& episodeTheme(int episode) {
  const int n = episodeThemeCount();
  return kThemes[static_cast<std::size_t>(((episode - 1) % n + n) % n)];
}

EpisodeView makeEpisode(int episode) {
  EpisodeView view;
  view.root = display::newSprite("Episode");
  view.episode = view.root->getChildByName("episode");
  view.episode->getChildByName("activityBtn")->setVisible(false);
  // A river (with mist above it) parts two episodes' lands; the first has none on its left.
  NodePtr border = view.episode->findChild("border");
  NodePtr bridge = view.episode->findChild("bridge");
  if (border) border->setVisible(episode > 1);
  if (bridge) bridge->setVisible(episode > 1);
  textChild(view.episode, "sign/title")->setString(strings::replace("EPISODE_N", {episode}));
  return view;
}

void dressEpisode(const EpisodeView& view, int episode, int episodeCount) {
  NodePtr bridge = view.episode->findChild("bridge");
  const EpisodeTheme& theme = episodeTheme(episode);
  if (NodePtr scenery = view.episode->findChild("scenery")) display::newSprite(scenery, theme.scenery);

  std::vector<Point> buttons;
  for (int i = 1; i <= WorldMap::LEVELS_PER_EPISODE; ++i) {
    if (NodePtr b = view.episode->findChild("btn" + std::to_string(i))) buttons.push_back(centreOf(*b));
  }
  if (NodePtr trail = view.episode->findChild("trail")) {
    const auto crossing = layTrail(trail, buttons, episode > 1, episode < episodeCount, theme.trail);
    if (bridge && crossing) bridge->setY(*crossing);
  }
}

}  // namespace bw
