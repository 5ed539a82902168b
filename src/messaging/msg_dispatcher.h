#pragma once
// Synchronous message dispatch: each game has one dispatcher; the game view registers its
// listeners once and the rules send every change through it.
#include <cstddef>
#include <map>
#include <vector>

#include "core/handler.h"
#include "messaging/message.h"

namespace bw {

class MsgDispatcher {
 public:
  // Appends the listener (a handler record or a plain callable taking the payload) to the
  // type's list. Prints "MsgDispatcher:addMsgListener, begin", the type's id, and
  // "MsgDispatcher:addMsgListener, end". A type that is not registered cannot be listened
  // to: the listener is refused with a console report and a stack trace.
  void addMsgListener(const MsgType& type, Handler listener);

  // Calls the listeners of the message's type with its payload (nil when absent), in the
  // order they were added, before returning. Only the listeners present when the dispatch
  // starts are called. Without listeners, prints
  // "WARNNING: No listener for this message: <id>".
  void dispatchMessage(const Message& message);

  std::size_t listenerCount(const MsgType& type) const;

  // Listeners of every dispatcher that exists (leak checks).
  static std::size_t listenersEverywhere() { return everywhere_; }

  MsgDispatcher() = default;
  ~MsgDispatcher();
  MsgDispatcher(const MsgDispatcher&) = delete;
  MsgDispatcher& operator=(const MsgDispatcher&) = delete;

 private:
  std::map<int, std::vector<Handler>> listeners_;
  std::size_t own_ = 0;
  static inline std::size_t everywhere_ = 0;
};

}  // namespace bw
