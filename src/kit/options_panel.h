#pragma once
// The options panel (layout OptionsPanel), opened from the settings panel's options
// button on every screen: the language (a button that goes to the next language the
// string tables provide, switching at once), and switches for four-colour suits, reduced
// motion, speech and full screen (services/preferences.h keeps and stores them). With no
// speech service the speech switch is disabled and a note says why. A modal dialog of the
// current screen: its close button or the back key closes it; Enter or Space presses the
// button the focus ring is on (the close button while no ring shows), the arrows and Tab
// move the ring.
#include <vector>

#include "display/button.h"
#include "display/node.h"

namespace bw {

// Returns the panel; null (reported) when no screen is on show.
NodePtr openOptionsPanel();

// The panel's buttons in the keyboard's order: close first (Enter's), then the rows.
std::vector<ButtonPtr> optionsPanelButtons(const NodePtr& panel);

}  // namespace bw
