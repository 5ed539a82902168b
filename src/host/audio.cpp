/*
 * Maps .mp3 resource names to .wav ones ("a.mp3" gives "a.wav", a bare ".mp3" stays) and hands out
 * the audio engine: the replacement last set, or a silent one while that is null.
 */
#include "host/audio.h"

namespace bw {

std::string audioFileFor(const std::string& resourceName) {
  const std::string mp3 = ".mp3";
  if (resourceName.size() > mp3.size() &&
      resourceName.compare(resourceName.size() - mp3.size(), mp3.size(), mp3) == 0) {
    return resourceName.substr(0, resourceName.size() - mp3.size()) + ".wav";
  }
  return resourceName;
}

namespace {
AudioEngine*& replacementSlot() {
  static AudioEngine* slot = nullptr;
  return slot;
}
}  // namespace

AudioEngine& audio() {
  static NullAudio silent;
  AudioEngine* a = replacementSlot();
  return a ? *a : silent;
}

void setAudio(AudioEngine* replacement) { replacementSlot() = replacement; }

}  // namespace bw
