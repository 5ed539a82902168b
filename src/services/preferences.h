#pragma once
// The player's options: the language, four-colour suits, reduced motion, speech and full
// screen. Each is kept in the store under its own key (services/saved_keys.h) and read at
// start-up; a choice made on the command line holds for that run instead and is not
// stored. The options panel sets them; whoever shows something an option changes listens
// here and changes it at once.
//
// The language is stored as its code's letters packed into one number, the first letter
// in the lowest byte ("en" is 'e' + 'n' * 256), so any code of up to seven letters keeps
// its number whatever languages a later edition adds or reorders.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "services/store.h"

namespace bw::prefs {

enum class Switch { FourColour, ReducedMotion, Speech, Fullscreen };
inline constexpr Switch kSwitches[] = {Switch::FourColour, Switch::ReducedMotion, Switch::Speech, Switch::Fullscreen};

// The switch's state for this run.
bool on(Switch which);
// The player's choice: kept for this run, written to the store, and told to the
// listeners (when it changed).
void set(Switch which, bool value);
// A command-line choice: holds for this run, is not stored, and is not replaced by
// readStored().
void setForRun(Switch which, bool value);

// The language the player chose in the panel, if any (the stored one).
std::optional<std::string> chosenLanguage();
// Stores the language chosen (the panel does the switching: kit/language_switch.h).
void storeLanguage(std::string_view code);
// The packing of a language code (0 for "" or a code longer than seven bytes) and back
// (nothing for a number that is no such packing).
std::int64_t packLanguage(std::string_view code);
std::optional<std::string> unpackLanguage(std::int64_t packed);

// Reads every switch not set for the run from the store (start-up).
void readStored(KeyValueStore& from);
// Back to every switch off and nothing set for the run, no listeners (tests).
void reset();

// Told of every change of a switch, after it changed. Returns an id for unlisten.
using Listener = std::function<void(Switch)>;
int listen(Listener listener);
void unlisten(int id);

// Decorative motion is left out or becomes a short fade (the rules' timing is the same).
inline bool reducedMotion() { return on(Switch::ReducedMotion); }

// Console name of a switch ("four-colour", "reduced-motion", "speech", "fullscreen").
std::string_view nameOf(Switch which);

}  // namespace bw::prefs
