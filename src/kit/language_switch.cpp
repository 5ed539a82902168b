/*
 * Changes the language in a fixed order: configuration, string tables and voice first, then the
 * labels on the stage, then the screen's own texts, because the later steps read what the earlier
 * ones loaded.
 */
#include "kit/language_switch.h"

#include "core/console.h"
#include "core/game_config.h"
#include "display/display.h"
#include "display/label.h"
#include "kit/screen.h"
#include "locales/available.h"
#include "locales/strings.h"
#include "services/preferences.h"
#include "services/speech.h"

namespace bw {

void relabel(Node& root) {
  if (auto* text = dynamic_cast<TextNode*>(&root); text && !text->textKey().empty()) {
    const std::string key = text->textKey();
    text->setTextKey(key);
  }
  // A copy: nothing here adds or removes children, but a label's text may be read by code
  // that does.
  const auto children = root.children();
  for (const NodePtr& child : children) {
    if (child) relabel(*child);
  }
}

bool switchLanguage(const std::string& code, bool store) {
  if (!strings::hasTables(code)) {
    console::log("language: there are no tables for \"" + code + "\"");
    return false;
  }
  // Stored before the test for the current language, so choosing the language already in use is
  // still remembered.
  if (store) prefs::storeLanguage(code);
  if (code == strings::language()) return true;
  GameConfig::setLanguage(code);
  strings::load(code);
  speech().setLanguage(code);
  console::log("language " + code);
  if (const StagePtr& stage = display::currentStage()) relabel(*stage);
  // Last, so the screen's handler finds the labels already relabelled.
  if (Screen* screen = Screen::current()) screen->onLanguageChanged();
  return true;
}

}  // namespace bw
