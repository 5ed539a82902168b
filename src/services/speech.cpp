/*
 * Holds the voice in use, silent by default, and the one that prints its lines.
 */
#include "services/speech.h"

#include "core/console.h"
#include "services/service_slot.h"

namespace bw {
namespace {

ServiceSlot<Speech, NoSpeech>& slot() {
  static ServiceSlot<Speech, NoSpeech> s;
  return s;
}

}  // namespace

// The interrupt flag has no effect, since a printed line is already complete.
void ConsoleSpeech::say(const std::string& text, bool) { console::log("say: " + text); }

Speech& speech() { return slot().get(); }
void setSpeech(Speech* service) { slot().set(service); }

}  // namespace bw
