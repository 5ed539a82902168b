#pragma once
// What the sandbox bridge shows where a phone's host would play a reward video: a short
// stand-in panel (layout RewardVideo) over the current screen that counts down
// Timing::REWARD_VIDEO_SECONDS and then closes and runs `done` (the program passes the
// host's rewardVideoCoin), so the reward-video road of the "paypal" channel can be played
// to its end on the desktop. Like a video it cannot be skipped: the back key does nothing
// while it runs. A screen left meanwhile takes the panel with it and `done` never runs.
#include <functional>

namespace bw {

void playRewardVideoStandIn(std::function<void()> done);

}  // namespace bw
