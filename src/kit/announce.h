#pragma once
// What the game says aloud for a player who cannot see the board (services/speech.h),
// while speech is on (services/preferences.h) and a voice is there. Every text comes from
// the string tables in the current language. The screens call these at the moments a
// player needs to hear: the focus ring landing on a button or a card, a dialog opening,
// a tap's total, a match, the clock, the result.
#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"
#include "display/button.h"
#include "display/node.h"

namespace bw::announce {

// Whether anything is said (speech on, and a voice to say it).
bool speaking();
// Says the text (nothing when it is empty or speech is off) after what is being said, or
// with `interrupt` instead of it (the focus moved on).
void say(const std::string& text, bool interrupt = false);
// Says the text of a key of the string tables with its placeholders filled.
void sayKey(std::string_view key, const std::vector<Value>& args = {}, bool interrupt = false);

// What a button says: its own name's text ("SPEAK_BUTTON_" and its node name, filled with
// the first text it shows: "Level {1}"), else the first text it shows, else, for a switch
// in a row of the options panel, the row's text and whether it is on.
std::string buttonText(const Button& button);
void button(const Button& button);
// Every text a dialog shows, in the order it is laid out, one after the other.
std::string dialogText(const Node& panel);
void dialog(const Node& panel);
// A screen was started: "SPEAK_SCREEN_" and its name, when the tables have it.
void screen(const std::string& name);

}  // namespace bw::announce
