/*
 * Pairs a message's payload table with the message's own copy of the fields, and numbers message
 * types in one registry shared by the whole process. setTemplates fills both directions of that
 * registry; until then idFromType gives -1 and typeFromId null.
 */
#include "messaging/message.h"

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/console.h"

namespace bw {
namespace {

// Types are told apart by address, not by name.
struct Registry {
  std::unordered_map<const MsgType*, int> ids;
  std::vector<const MsgType*> byId;  // index id - 1
};

Registry& registry() {
  static Registry r;
  return r;
}

std::string identity(const MsgType* type) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "MsgType@%p", static_cast<const void*>(type));
  return buf;
}

Value key(std::string_view field) { return Value(std::string(field)); }

}  // namespace

// Only the type's address is kept, so the type must outlive the message. A key added to the
// payload table later isn't seen by get().
Message::Message(const MsgType& type, TablePtr payload) : type_(&type), args_(std::move(payload)) {
  if (args_) {
    for (const auto& [k, v] : args_->entries()) fields_.set(k, v);
  }
}

Value Message::payload() const { return args_ ? Value(args_) : Value(); }

const Value& Message::get(std::string_view field) const { return fields_.get(key(field)); }

void Message::set(std::string_view field, Value value) { fields_.set(key(field), std::move(value)); }

void Message::setTemplates(std::span<const MsgType* const> catalogue) {
  console::log("Message.setTemplates, begin");
  Registry& r = registry();
  r.ids.clear();
  r.byId.clear();
  for (const MsgType* type : catalogue) {
    // Skipped entries use up no id: A, null, A, B gives A 1 and B 2.
    if (!type || r.ids.contains(type)) continue;
    r.byId.push_back(type);
    const int id = static_cast<int>(r.byId.size());
    r.ids.emplace(type, id);
    console::log("add message Type: " + std::string(type->name()) + " : id: " + std::to_string(id) +
                 ", type: " + identity(type));
  }
  console::log("Message.setTemplates, end");
}

int Message::idFromType(const MsgType* type) {
  const Registry& r = registry();
  auto it = r.ids.find(type);
  return it == r.ids.end() ? -1 : it->second;
}

const MsgType* Message::typeFromId(int id) {
  const Registry& r = registry();
  // Ids start at 1, so 0 is refused before id - 1 could wrap in the cast.
  if (id < 1 || id > static_cast<int>(r.byId.size())) return nullptr;
  return r.byId[static_cast<std::size_t>(id - 1)];
}

}  // namespace bw
