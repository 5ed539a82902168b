#include "messaging/msg_dispatcher.h"

#include <string>

#include "core/console.h"

namespace bw {

MsgDispatcher::~MsgDispatcher() { everywhere_ -= own_; }

void MsgDispatcher::addMsgListener(const MsgType& type, Handler listener) {
  console::log("MsgDispatcher:addMsgListener, begin");
  const int id = Message::idFromType(type);
  console::log(std::to_string(id));
  if (id < 0) {
    // Unregistered types all share the id -1; filing listeners there would hand one
    // type's messages to another's listeners.
    console::log("MsgDispatcher:addMsgListener: unregistered message type " + std::string(type.name()));
    console::traceback();
  } else {
    listeners_[id].push_back(std::move(listener));
    ++own_;
    ++everywhere_;
  }
  console::log("MsgDispatcher:addMsgListener, end");
}

void MsgDispatcher::dispatchMessage(const Message& message) {
  const int id = Message::idFromType(message.type());
  auto it = id < 0 ? listeners_.end() : listeners_.find(id);
  if (it == listeners_.end() || it->second.empty()) {
    console::log("WARNNING: No listener for this message: " + std::to_string(id));
    return;
  }
  const Value payload = message.payload();
  const std::size_t count = it->second.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A copy: a listener may add listeners and so move the list.
    Handler listener = listeners_[id][i];
    execute_handler(listener, payload);
  }
}

std::size_t MsgDispatcher::listenerCount(const MsgType& type) const {
  auto it = listeners_.find(Message::idFromType(type));
  return it == listeners_.end() ? 0 : it->second.size();
}

}  // namespace bw
