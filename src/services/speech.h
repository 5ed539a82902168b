#pragma once
// Speech for players who cannot see the board: a voice that says a line of text. The
// program installs the desktop's speech service when one is there (platform code loads it
// at run time, so the game starts without any speech library); the built-in voice is
// silent and says it is unavailable. A test or a script installs RecordingSpeech or
// ConsoleSpeech and reads what would have been spoken.
//
// Texts come from the string tables in the current language; `language` tells the
// service which voice to use.
#include <string>
#include <vector>

namespace bw {

class Speech {
 public:
  virtual ~Speech() = default;
  // Whether there is a voice to speak with.
  virtual bool available() const = 0;
  // Says the text after what is being said, or, with `interrupt`, cuts that short first
  // (the focus moved on: the newest line matters most).
  virtual void say(const std::string& text, bool interrupt) = 0;
  // A language code of the string tables ("en", "zh-CN").
  virtual void setLanguage(const std::string& /*code*/) {}
};

// No voice: the built-in service.
class NoSpeech final : public Speech {
 public:
  bool available() const override { return false; }
  void say(const std::string&, bool) override {}
};

// Keeps every line: tests.
class RecordingSpeech final : public Speech {
 public:
  bool available() const override { return true; }
  void say(const std::string& text, bool) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

// Prints every line on the console as `say: TEXT`: scripts, and a check that plays with
// the spoken lines as its only output.
class ConsoleSpeech final : public Speech {
 public:
  bool available() const override { return true; }
  void say(const std::string& text, bool interrupt) override;
};

// The service in use (NoSpeech unless one was installed); the caller keeps it alive.
Speech& speech();
void setSpeech(Speech* service);

}  // namespace bw
