#pragma once
// One episode of the world map as it is drawn: the layout Episode (ten level buttons and a
// sign) dressed in the scenery of its theme, with a trail of stones along the buttons
// that runs on into the neighbouring episodes. Themes take turns from episode to episode;
// every episode of a theme shows the same few images, so the map's textures stay the same
// however many episodes it has.
#include <string>

#include "display/geometry.h"
#include "display/node.h"

namespace bw {

struct EpisodeView {
  NodePtr root;     // the loaded layout, placed by the map
  NodePtr episode;  // its child "episode", which holds the buttons
};

struct EpisodeTheme {
  const char* scenery;  // the layout drawn behind the buttons
  Color3 trail;         // the tint of the trail's stones
};

// The theme of an episode (from 1).
const EpisodeTheme& episodeTheme(int episode);
int episodeThemeCount();

// Loads the layout Episode for episode `episode` (from 1), hides its activityBtn
// and writes its title on the sign.
EpisodeView makeEpisode(int episode);
// Puts the episode's scenery and trail in (and the bridge where the trail crosses). The map
// does this when an episode first comes near the screen: the scenery is most of an
// episode's nodes, and most episodes of a visit are never scrolled to.
void dressEpisode(const EpisodeView& view, int episode, int episodeCount);

}  // namespace bw
