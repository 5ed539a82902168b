/*
 * Holds the four switches in memory, mirrors the player's choices to the store and tells listeners
 * what changed. set() writes to the store first, setForRun() marks the switch so that readStored()
 * passes it over, and all three end in change(), which logs and notifies. The language has no copy
 * here: it is packed into one number and read from the store on each call.
 */
#include "services/preferences.h"

#include <array>
#include <map>

#include "core/console.h"
#include "services/saved_keys.h"

namespace bw::prefs {
namespace {

struct State {
  std::array<bool, 4> value{};
  std::array<bool, 4> forRun{};
  std::map<int, Listener> listeners;
  int nextId = 1;
};

State& state() {
  static State s;
  return s;
}

// The enum value is the array position, so another Switch needs longer arrays in State as well as
// its own case in keyOf() and nameOf().
std::size_t index(Switch which) { return static_cast<std::size_t>(which); }

const saved::Key& keyOf(Switch which) {
  switch (which) {
    case Switch::FourColour: return saved::kOptFourColour;
    case Switch::ReducedMotion: return saved::kOptReducedMotion;
    case Switch::Speech: return saved::kOptSpeech;
    case Switch::Fullscreen: break;
  }
  return saved::kOptFullscreen;
}

void tell(Switch which) {
  // A listener may add or remove listeners: call a copy.
  const auto listeners = state().listeners;
  for (const auto& [id, listener] : listeners) listener(which);
}

void change(Switch which, bool value) {
  bool& held = state().value[index(which)];
  // An equal value stays silent, so at start-up a stored 0 for a switch that is still off logs
  // nothing and calls no listener.
  if (held == value) return;
  held = value;
  console::log("option " + std::string(nameOf(which)) + (value ? " on" : " off"));
  tell(which);
}

}  // namespace

bool on(Switch which) { return state().value[index(which)]; }

void set(Switch which, bool value) {
  // Written even when the switch already has this value: after setForRun() turned it on, the store
  // may still say off.
  saved::write(keyOf(which), value ? 1 : 0);
  change(which, value);
}

void setForRun(Switch which, bool value) {
  state().forRun[index(which)] = true;
  change(which, value);
}

std::int64_t packLanguage(std::string_view code) {
  if (code.empty() || code.size() > 7) return 0;
  std::int64_t packed = 0;
  // Runs from the last letter to the first, which leaves the first in the lowest byte: "en" gives
  // 110, then 110 * 256 + 101 = 28261.
  for (std::size_t i = code.size(); i-- > 0;) {
    const auto c = static_cast<unsigned char>(code[i]);
    if (c < 0x21 || c > 0x7e) return 0;  // a code is printable ASCII
    packed = packed * 256 + c;
  }
  return packed;
}

std::optional<std::string> unpackLanguage(std::int64_t packed) {
  if (packed <= 0) return std::nullopt;
  std::string code;
  for (; packed > 0; packed /= 256) {
    const auto c = static_cast<int>(packed % 256);
    if (c < 0x21 || c > 0x7e) return std::nullopt;
    code.push_back(static_cast<char>(c));
  }
  // A positive 64-bit number can hold eight printable bytes, one more than packLanguage() accepts.
  if (code.size() > 7) return std::nullopt;
  return code;
}

std::optional<std::string> chosenLanguage() { return unpackLanguage(saved::read(saved::kOptLanguage)); }

void storeLanguage(std::string_view code) { saved::write(saved::kOptLanguage, packLanguage(code)); }

void readStored(KeyValueStore& from) {
  for (Switch which : kSwitches) {
    if (state().forRun[index(which)]) continue;
    change(which, saved::read(from, keyOf(which)) == 1);
  }
}

void reset() {
  State& s = state();
  // nextId is kept, so an id from before the reset cannot remove a listener added later.
  s.value = {};
  s.forRun = {};
  s.listeners.clear();
}

int listen(Listener listener) {
  const int id = state().nextId++;
  state().listeners.emplace(id, std::move(listener));
  return id;
}

void unlisten(int id) { state().listeners.erase(id); }

std::string_view nameOf(Switch which) {
  switch (which) {
    case Switch::FourColour: return "four-colour";
    case Switch::ReducedMotion: return "reduced-motion";
    case Switch::Speech: return "speech";
    case Switch::Fullscreen: break;
  }
  return "fullscreen";
}

}  // namespace bw::prefs
