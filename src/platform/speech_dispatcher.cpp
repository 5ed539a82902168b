#include "platform/speech_dispatcher.h"

#include <dlfcn.h>

#include "core/console.h"

namespace bw {

// The few calls of libspeechd's C interface the game makes (libspeechd.h): a connection
// is an opaque pointer; SPD_MODE_SINGLE is 0; SPD_TEXT (3) is the priority of a line
// that cancels nothing of other programs; spd_cancel stops what this client says.
struct SpeechDispatcher::Library {
  void* handle = nullptr;
  void* (*open)(const char*, const char*, const char*, int) = nullptr;
  int (*say)(void*, int, const char*) = nullptr;
  int (*cancel)(void*) = nullptr;
  int (*setLanguage)(void*, const char*) = nullptr;
  void (*close)(void*) = nullptr;

  bool load() {
    for (const char* name : {"libspeechd.so.2", "libspeechd.so"}) {
      handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
      if (handle) break;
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

namespace {
constexpr int kModeSingle = 0;
constexpr int kPriorityText = 3;

// "zh-CN" is what speech-dispatcher calls "zh"; others pass as they are ("pt-BR").
std::string voiceLanguage(const std::string& code) { return code == "zh-CN" ? "zh" : code; }
}  // namespace

SpeechDispatcher::SpeechDispatcher() : lib_(std::make_unique<Library>()) {
  if (!lib_->load()) {
    if (lib_->handle) dlclose(lib_->handle);
    lib_.reset();
  }
}

SpeechDispatcher::~SpeechDispatcher() {
  if (lib_ && connection_) lib_->close(connection_);
  if (lib_ && lib_->handle) dlclose(lib_->handle);
}

bool SpeechDispatcher::connect() const {
  if (!lib_) return false;
  if (tried_) return connection_ != nullptr;
  tried_ = true;
  connection_ = lib_->open("brindlewick", "main", nullptr, kModeSingle);
  console::log(connection_ ? "speech: speech-dispatcher connected" : "speech: no speech-dispatcher service");
  return connection_ != nullptr;
}

bool SpeechDispatcher::available() const { return connect(); }

void SpeechDispatcher::say(const std::string& text, bool interrupt) {
  if (!connect()) return;
  if (!language_.empty()) lib_->setLanguage(connection_, voiceLanguage(language_).c_str());
  if (interrupt) lib_->cancel(connection_);
  lib_->say(connection_, kPriorityText, text.c_str());
}

void SpeechDispatcher::setLanguage(const std::string& code) { language_ = code; }

}  // namespace bw
