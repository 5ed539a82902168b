#pragma once
// Switching the language while the game runs: the string tables of the new language are
// loaded, every label on the stage that names a text key shows that key's new text, and
// the screen on show sets again the texts it filled in itself (Screen::onLanguageChanged).
// Nothing restarts: a level in play goes on under its new captions.
#include <string>

#include "display/node.h"

namespace bw {

// False (and nothing changes) when the language has no tables. The choice is stored
// (services/preferences.h) when `store` is set.
bool switchLanguage(const std::string& code, bool store = true);

// Every label at or under the node that names a text key reads it again.
void relabel(Node& root);

}  // namespace bw
