#include "view/dialogs.h"

#include "core/console.h"
#include "tween/easing/linear.h"
#include "view/timing.h"

namespace bw {

// The dialogs below are being built; until then each says so on the console and does the
// least that keeps the game going (the help dialog's caller plays on at once).

void openHelpDialog(Handler onClose) {
  console::log("dialogs: the help dialog is not built yet");
  if (onClose.hasFunc()) execute_handler(onClose);
}

void showMessageDialog(const std::string& text) { console::log("dialogs: message \"" + text + "\" (no toast yet)"); }

void addSettingPanel(const NodePtr&, const ButtonPtr&, Timeline&) {
  console::log("dialogs: the settings panel is not built yet");
}

void initBuyGoldText(const NodePtr&, Handler, bool) { console::log("dialogs: the coin shop is not built yet"); }

void popIn(const NodePtr& panel, Timeline& timeline) {
  if (!panel) return;
  panel->setPosition(400, 240);
  panel->setAlpha(0);
  panel->setScale(0);
  timeline.append(TweenLite::make(panel, Timing::POP_IN_FRAMES,
                                  {.to = {{"alpha", 1}, {"scaleX", 1}, {"scaleY", 1}}, .ease = Linear::easeOut}));
}

}  // namespace bw
