#include "platform/speech_dispatcher.h"

#include <dlfcn.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "core/console.h"

namespace bw {

namespace {

// The few calls of libspeechd's C interface the game makes (libspeechd.h): a connection
// is an opaque pointer; SPD_MODE_SINGLE is 0; SPD_TEXT (3) is the priority of a line
// that cancels nothing of other programs; spd_cancel stops what this client says.
struct Library {
  void* (*open)(const char*, const char*, const char*, int) = nullptr;
  int (*say)(void*, int, const char*) = nullptr;
  int (*cancel)(void*) = nullptr;
  int (*setLanguage)(void*, const char*) = nullptr;
  void (*close)(void*) = nullptr;

  // The library stays loaded for the rest of the run: a speech thread still waiting on the
  // service when the game ends may be in it.
  bool load() {
    void* handle = nullptr;
    for (const char* name : {"libspeechd.so.2", "libspeechd.so"}) {
      if ((handle = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    }
    if (!handle) return false;
    open = reinterpret_cast<decltype(open)>(dlsym(handle, "spd_open"));
    say = reinterpret_cast<decltype(say)>(dlsym(handle, "spd_say"));
    cancel = reinterpret_cast<decltype(cancel)>(dlsym(handle, "spd_cancel"));
    setLanguage = reinterpret_cast<decltype(setLanguage)>(dlsym(handle, "spd_set_language"));
    close = reinterpret_cast<decltype(close)>(dlsym(handle, "spd_close"));
    return open && say && cancel && setLanguage && close;
  }
};

constexpr int kModeSingle = 0;
constexpr int kPriorityText = 3;

// "zh-CN" is what speech-dispatcher calls "zh"; others pass as they are ("pt-BR").
std::string voiceLanguage(const std::string& code) { return code == "zh-CN" ? "zh" : code; }

}  // namespace

struct SpeechDispatcher::Shared {
  enum class State { NotStarted, Connecting, Connected, None };
  std::mutex mutex;
  std::condition_variable wake;     // the speech thread: lines to say, or the end
  std::condition_variable changed;  // the game: the state moved on
  State state = State::NotStarted;
  struct Line {
    std::string text;
    bool interrupt;
  };
  std::deque<Line> lines;
  std::string language;
  bool ending = false;
  bool finished = false;  // the thread has left
};

namespace {

void speechThread(std::shared_ptr<SpeechDispatcher::Shared> shared) {
  using State = SpeechDispatcher::Shared::State;
  static Library lib;
  static const bool loaded = lib.load();
  void* connection = loaded ? lib.open("brindlewick", "main", nullptr, kModeSingle) : nullptr;
  {
    std::lock_guard lock(shared->mutex);
    shared->state = connection ? State::Connected : State::None;
  }
  shared->changed.notify_all();
  std::string spokenLanguage;
  while (connection) {
    SpeechDispatcher::Shared::Line line;
    std::string language;
    {
      std::unique_lock lock(shared->mutex);
      shared->wake.wait(lock, [&] { return shared->ending || !shared->lines.empty(); });
      if (shared->ending) break;
      line = std::move(shared->lines.front());
      shared->lines.pop_front();
      language = shared->language;
    }
    if (!language.empty() && language != spokenLanguage) {
      lib.setLanguage(connection, voiceLanguage(language).c_str());
      spokenLanguage = language;
    }
    if (line.interrupt) lib.cancel(connection);
    lib.say(connection, kPriorityText, line.text.c_str());
  }
  if (connection) lib.close(connection);
  {
    std::lock_guard lock(shared->mutex);
    shared->finished = true;
  }
  shared->changed.notify_all();
}

}  // namespace

SpeechDispatcher::SpeechDispatcher() : shared_(std::make_shared<Shared>()) {}

SpeechDispatcher::~SpeechDispatcher() {
  std::unique_lock lock(shared_->mutex);
  if (shared_->state == Shared::State::NotStarted) return;
  shared_->ending = true;
  shared_->wake.notify_all();
  // A thread stuck on the service is left to the end of the process (it holds its own
  // share of the state); one that is free says goodbye at once.
  shared_->changed.wait_for(lock, kConnectWait, [this] { return shared_->finished; });
}

void SpeechDispatcher::start() const {
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->state != Shared::State::NotStarted) return;
    shared_->state = Shared::State::Connecting;
  }
  std::thread(speechThread, shared_).detach();
}

bool SpeechDispatcher::available() const {
  start();
  std::unique_lock lock(shared_->mutex);
  auto answered = [this] {
    return shared_->state == Shared::State::Connected || shared_->state == Shared::State::None;
  };
  // Only the first question waits; later ones take the answer as it stands.
  if (!waited_) {
    waited_ = true;
    shared_->changed.wait_for(lock, kConnectWait, answered);
  }
  static bool said = false;
  if (answered() && !said) {
    said = true;
    console::log(shared_->state == Shared::State::Connected ? "speech: speech-dispatcher connected"
                                                            : "speech: no speech-dispatcher service");
  }
  return shared_->state == Shared::State::Connected;
}

void SpeechDispatcher::say(const std::string& text, bool interrupt) {
  std::lock_guard lock(shared_->mutex);
  if (shared_->state != Shared::State::Connected) return;
  if (interrupt) shared_->lines.clear();
  shared_->lines.push_back({text, interrupt});
  shared_->wake.notify_all();
}

void SpeechDispatcher::setLanguage(const std::string& code) {
  std::lock_guard lock(shared_->mutex);
  shared_->language = code;
}

}  // namespace bw
