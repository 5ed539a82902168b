#pragma once
// The desktop's speech service, speech-dispatcher, reached through its client library
// (libspeechd), which is loaded at run time: the game starts and plays without it, and the
// speech option then says there is no voice.
//
// The service is another process that may be slow or stuck (a daemon waiting on a sound
// device that is not there), so the game never waits on it for more than a moment: the
// connection and every line said go through a thread of their own. The first question
// whether there is a voice (the options panel opening, or the first line with speech on)
// starts the connection and waits for it at most kConnectWait; a service that has not
// answered by then counts as none until it does, and no later question waits.
#include <chrono>
#include <memory>
#include <string>

#include "services/speech.h"

namespace bw {

class SpeechDispatcher final : public Speech {
 public:
  static constexpr std::chrono::milliseconds kConnectWait{400};

  SpeechDispatcher();
  ~SpeechDispatcher() override;
  SpeechDispatcher(const SpeechDispatcher&) = delete;
  SpeechDispatcher& operator=(const SpeechDispatcher&) = delete;

  bool available() const override;
  void say(const std::string& text, bool interrupt) override;
  void setLanguage(const std::string& code) override;

  struct Shared;  // between the game and the speech thread

 private:
  void start() const;
  std::shared_ptr<Shared> shared_;
  mutable bool waited_ = false;
};

}  // namespace bw
