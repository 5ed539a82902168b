#pragma once
// A typed message with a payload of named fields. The payload is a Table or absent; its
// fields are also copied onto the message, so a holder reads msg.get("to") directly.
// Nothing comes from the type's catalogue: a field the sender left out stays absent (nil).
//
// The template registry numbers the types (ids 1..18, in catalogue order) once at start-up;
// the dispatcher files listeners by those ids.
#include <span>
#include <string_view>

#include "core/value.h"
#include "messaging/msg_types.h"

namespace bw {

class Message {
 public:
  explicit Message(const MsgType& type, TablePtr payload = nullptr);

  const MsgType& type() const { return *type_; }
  // The payload table, or null when the message was made without one.
  const TablePtr& args() const { return args_; }
  // The payload as listeners receive it: the table, or nil when absent.
  Value payload() const;

  // A field of the message (nil when absent); set writes the message's own copy only.
  const Value& get(std::string_view field) const;
  bool has(std::string_view field) const { return !get(field).isNil(); }
  void set(std::string_view field, Value value);

  // Numbers the types and prints "Message.setTemplates, begin", one
  // "add message Type: <name> : id: <id>, type: <identity>" per type, and
  // "Message.setTemplates, end". Called once at start-up; calling it again renumbers.
  static void setTemplates(std::span<const MsgType* const> catalogue);
  // The type's id, or -1 for a type that is not registered (or null).
  static int idFromType(const MsgType* type);
  static int idFromType(const MsgType& type) { return idFromType(&type); }
  // The registered type with that id, or null.
  static const MsgType* typeFromId(int id);

 private:
  const MsgType* type_;
  TablePtr args_;
  Table fields_;
};

}  // namespace bw
