/*
 * Maps resource names to the built sound files and holds the process's replaceable audio engine.
 */
#include "services/audio.h"

#include "services/service_slot.h"

namespace bw {

std::string audioFileFor(const std::string& resourceName) {
  const std::string mp3 = ".mp3";
  // The strict comparison leaves a bare ".mp3" as it is; "fx/unlock.mp3" becomes "fx/unlock.wav".
  if (resourceName.size() > mp3.size() &&
      resourceName.compare(resourceName.size() - mp3.size(), mp3.size(), mp3) == 0) {
    return resourceName.substr(0, resourceName.size() - mp3.size()) + ".wav";
  }
  return resourceName;
}

namespace {
ServiceSlot<AudioEngine, NullAudio>& slot() {
  static ServiceSlot<AudioEngine, NullAudio> s;
  return s;
}
}  // namespace

AudioEngine& audio() { return slot().get(); }
void setAudio(AudioEngine* replacement) { slot().set(replacement); }

}  // namespace bw
