/*
 * Builds the modal options panel and wires its buttons. The panel keeps no option values of its
 * own: a touch changes the language or a preference, refresh() then redraws every row from the
 * values in force, and the touched button is announced last, in its new state. Closing by button
 * and by back key share one function.
 */
#include "kit/options_panel.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/console.h"
#include "display/display.h"
#include "display/label.h"
#include "kit/announce.h"
#include "kit/dialogs.h"
#include "kit/language_switch.h"
#include "kit/screen.h"
#include "locales/available.h"
#include "locales/strings.h"
#include "services/preferences.h"
#include "services/speech.h"
#include "sound/sound_master.h"

namespace bw {
namespace {

struct Row {
  const char* node;
  prefs::Switch which;
};
// Drawing, wiring and rowName() all run from this table, but optionsPanelButtons() has its own
// list, so a new switch needs an entry in both.
constexpr Row kSwitchRows[] = {
    {"fourColour", prefs::Switch::FourColour},
    {"reducedMotion", prefs::Switch::ReducedMotion},
    {"speech", prefs::Switch::Speech},
    {"fullscreen", prefs::Switch::Fullscreen},
};

const char* rowName(prefs::Switch which) {
  for (const Row& row : kSwitchRows) {
    if (row.which == which) return row.node;
  }
  return "";
}

void showSwitch(Button& btn, bool on) {
  btn.setImages(on ? "dialog/switch_on.png" : "dialog/switch_off.png");
}

std::string languageName(const std::string& code) {
  for (const auto& entry : strings::availableLanguages()) {
    if (entry.code == code) return entry.name;
  }
  return code;
}

// Sets every text and switch of the panel from the options as they stand.
void refresh(Node& panel) {
  if (auto txt = std::dynamic_pointer_cast<TextNode>(panel.findChild("language/btn/txt"))) {
    txt->setString(languageName(strings::language()));
  }
  for (const Row& row : kSwitchRows) {
    if (auto btn = std::dynamic_pointer_cast<Button>(panel.findChild(std::string(row.node) + "/btn"))) {
      showSwitch(*btn, prefs::on(row.which));
    }
  }
  // Asked again at each refresh, so the note and the speech button always agree with each other.
  const bool voice = speech().available();
  if (auto note = std::dynamic_pointer_cast<TextNode>(panel.findChild("speech/note"))) {
    note->setString(voice ? "" : strings::replace("OPTION_SPEECH_MISSING"));
  }
  if (auto btn = std::dynamic_pointer_cast<Button>(panel.findChild("speech/btn"))) btn->setEnabled(voice);
}

void nextLanguage(Node& panel) {
  const auto all = strings::availableLanguages();
  if (all.empty()) return;
  auto at = std::find_if(all.begin(), all.end(), [](const auto& e) { return e.code == strings::language(); });
  // Wraps from the last language to the first; a current language that is not in the list also
  // leads to the first.
  const auto next = (at == all.end() || std::next(at) == all.end()) ? all.begin() : std::next(at);
  switchLanguage(next->code);
  // After the switch, because the language's name and the speech note are filled in here from the
  // new language.
  refresh(panel);
  if (auto btn = std::dynamic_pointer_cast<Button>(panel.findChild("language/btn"))) announce::button(*btn);
}

}  // namespace

// Buttons the layout lacks are left out, but disabled ones stay in: the list is taken once at
// opening, and the speech button's state can change later.
std::vector<ButtonPtr> optionsPanelButtons(const NodePtr& panel) {
  std::vector<ButtonPtr> out;
  if (!panel) return out;
  for (const char* name : {"closeBtn", "language/btn", "fourColour/btn", "reducedMotion/btn", "speech/btn",
                           "fullscreen/btn"}) {
    if (auto b = std::dynamic_pointer_cast<Button>(panel->findChild(name))) out.push_back(b);
  }
  return out;
}

NodePtr openOptionsPanel() {
  Screen* screen = Screen::current();
  if (!screen) {
    console::log("openOptionsPanel: no screen is on show");
    console::traceback();
    return nullptr;
  }
  NodePtr panel = display::newSprite("OptionsPanel");
  refresh(*panel);

  // Closing goes through the cover stack once; a late touch after the screen went finds
  // the panel without a parent and does nothing.
  auto id = std::make_shared<CoverStack::Id>(0);
  // `close` is handed to open() before open() returns the id, so the id sits in a shared cell that
  // is filled in afterwards.
  CoverStack* stack = &screen->covers();
  std::weak_ptr<Node> weakPanel = panel;
  // A panel with a parent means its screen is still on show.
  auto close = [screen, stack, id, weakPanel] {
    // `screen` and `stack` are plain pointers that may outlive their objects, so this test has to
    // come before either is used.
    const NodePtr p = weakPanel.lock();
    if (!p || !p->parent()) return;
    // A second close finds nothing to close, so the sound and the release of the hold happen once.
    if (!stack->close(*id)) return;
    SoundMaster::playInFxChannel(SoundMaster::FX_CLOSE_PANEL);
    screen->holdForDialog(false);
  };
  *id = stack->open({.parent = screen->root(), .panel = panel, .onBack = close, .buttons = optionsPanelButtons(panel)});
  popIn(panel, screen->timeline());
  // Choosing options costs no time of a level in play.
  screen->holdForDialog(true);

  panel->child<Button>("closeBtn")->onTouchUpInside(close);
  // Held weakly: the handler belongs to a button inside the panel, and a strong pointer would make
  // a cycle that keeps the panel alive.
  panel->child<Button>("language/btn")->onTouchUpInside([weakPanel] {
    SoundMaster::playInFxChannel(SoundMaster::CLICK);
    if (auto p = weakPanel.lock()) nextLanguage(*p);
  });
  for (const Row& row : kSwitchRows) {
    const prefs::Switch which = row.which;
    panel->child<Button>(std::string(row.node) + "/btn")->onTouchUpInside([which, weakPanel] {
      SoundMaster::playInFxChannel(SoundMaster::CLICK);
      // Flips the preference as it stands now, not as the picture last showed it.
      prefs::set(which, !prefs::on(which));
      if (auto p = weakPanel.lock()) {
        refresh(*p);
        // Heard as it now stands ("Speech, on" is the first line the voice says).
        if (auto btn = std::dynamic_pointer_cast<Button>(p->findChild(std::string(rowName(which)) + "/btn"))) {
          announce::button(*btn);
        }
      }
    });
  }
  return panel;
}

}  // namespace bw
