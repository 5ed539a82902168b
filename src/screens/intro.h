#pragma once
// The title screen, the first screen after launch and the one the world map's menu button
// comes back to. The localised logo drops in from the top edge, the start button pops in
// and then breathes, and the corners hold the settings panel (sound, music, help), the
// feedback form and the host's more-games page. The start button leads to the world map.
//
// Each start is a fresh one: the intro tune restarts, the logo drops in again and the
// start button pops in again. Console: "Intro Start, begin" / "Intro Start, end" around
// the start, "Intro State done" when the start button asks for the map.
//
// For desktop players: Enter or Space starts (the arrows and Tab move the focus ring over
// the buttons, Enter presses the one it is on), and Escape asks whether to quit (the
// shared two-button question) before the program closes.
#include <memory>

#include "data/game_data.h"
#include "display/node.h"
#include "display/sprite.h"
#include "core/frame_update.h"
#include "kit/focus_ring.h"
#include "kit/screen.h"

namespace bw {

class Intro : public Screen {
 public:
  // The shared tuning record is kept, as every screen gets it; the title screen needs none
  // of it.
  explicit Intro(std::shared_ptr<const GameData> gamedata);

  void destroy() override;
  bool onKey(GameKey key) override;
  void onLanguageChanged() override;

  // The loaded layout IntroClip (after start).
  const NodePtr& intro_screen() const { return introScreen_; }

  // The logo's entrance: from alpha 0 at (400, 480) down to y 320 and alpha 1 over
  // Timing::LOGO_DROP_FRAMES frames of the screen's timeline, the linear ease-out.
  void initLogo(const SpritePtr& logo);

 protected:
  void build() override;
  // The title screen does nothing of its own each tick: it is still whenever its timeline
  // and its buttons' animations are.
  std::int64_t idleTicks() const override { return FrameUpdate::kQuietForever; }
  // Escape asks whether to quit.
  bool onBack() override;

 private:
  std::shared_ptr<const GameData> gamedata_;
  NodePtr introScreen_;
  std::unique_ptr<ButtonFocus> focus_;
};

}  // namespace bw
