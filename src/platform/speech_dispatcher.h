#pragma once
// The desktop's speech service, speech-dispatcher, reached through its client library
// (libspeechd), which is loaded at run time: the game starts and plays without it, and the
// speech option then says there is no voice. The connection is made the first time it is
// asked for (the options panel asking whether there is a voice, or the first line said
// with speech on), not at every start.
#include <memory>
#include <string>

#include "services/speech.h"

namespace bw {

class SpeechDispatcher final : public Speech {
 public:
  SpeechDispatcher();
  ~SpeechDispatcher() override;
  SpeechDispatcher(const SpeechDispatcher&) = delete;
  SpeechDispatcher& operator=(const SpeechDispatcher&) = delete;

  bool available() const override;
  void say(const std::string& text, bool interrupt) override;
  void setLanguage(const std::string& code) override;

 private:
  struct Library;
  bool connect() const;
  std::unique_ptr<Library> lib_;
  mutable void* connection_ = nullptr;
  mutable bool tried_ = false;
  std::string language_;
};

}  // namespace bw
