#pragma once
// Dynamic values for the places where the game passes loosely shaped data: message
// payloads, task arguments and handler arguments. A Value is nil, a boolean, a number,
// a text, a table, or a shared reference to any C++ object. "Absent" is nil, so a
// listener can always tell a field that was left out from a 0.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace bw {

class Table;
using TablePtr = std::shared_ptr<Table>;

// A shared reference to an object of any type (a Card, a deck list, a view).
struct ObjectRef {
  std::any ref;  // holds a std::shared_ptr<T>
  const void* identity = nullptr;
};

class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : data_(b) {}
  Value(int n) : data_(static_cast<double>(n)) {}
  Value(long n) : data_(static_cast<double>(n)) {}
  Value(long long n) : data_(static_cast<double>(n)) {}
  Value(double n) : data_(n) {}
  Value(const char* s) : data_(std::string(s)) {}
  Value(std::string s) : data_(std::move(s)) {}
  Value(std::string_view s) : data_(std::string(s)) {}
  Value(TablePtr t) : data_(std::move(t)) {}

  // A shared reference to any object; read it back with object<T>().
  template <class T>
  static Value fromObject(std::shared_ptr<T> object) {
    Value v;
    const void* id = object.get();
    v.data_ = ObjectRef{std::any(std::move(object)), id};
    return v;
  }

  bool isNil() const { return std::holds_alternative<std::monostate>(data_); }
  bool isBool() const { return std::holds_alternative<bool>(data_); }
  bool isNumber() const { return std::holds_alternative<double>(data_); }
  bool isString() const { return std::holds_alternative<std::string>(data_); }
  bool isTable() const { return std::holds_alternative<TablePtr>(data_); }
  bool isObject() const { return std::holds_alternative<ObjectRef>(data_); }

  // Typed reads; a value of another kind gives the fallback.
  bool asBool(bool fallback = false) const;
  double asNumber(double fallback = 0) const;
  long long asInt(long long fallback = 0) const;  // toward zero, saturating; NaN gives the fallback
  std::string asString(std::string fallback = {}) const;
  TablePtr asTable() const;  // null when not a table

  template <class T>
  std::shared_ptr<T> object() const {
    if (auto* ref = std::get_if<ObjectRef>(&data_)) {
      if (auto* p = std::any_cast<std::shared_ptr<T>>(&ref->ref)) return *p;
    }
    return nullptr;
  }

  // Lua-like truth: everything but nil and false.
  bool truthy() const { return !isNil() && !(isBool() && !std::get<bool>(data_)); }

  // Equality by kind and content; tables and objects compare by identity.
  friend bool operator==(const Value& a, const Value& b);

  // Plain printed form: "nil", "true", numbers in shortest form, texts as they are,
  // tables and objects as "table: 0x..." / "object: 0x...".
  std::string plain() const;

 private:
  std::variant<std::monostate, bool, double, std::string, TablePtr, ObjectRef> data_;
};

// Numbers in shortest form: 1500, 0.99, -3, 1e+20.
std::string formatNumber(double n);

// An ordered table of named or numbered entries; iteration follows insertion order.
// Keys are texts or numbers (a Value that is nil is never a key).
class Table {
 public:
  using Entry = std::pair<Value, Value>;

  Table() = default;
  Table(std::initializer_list<Entry> entries);
  static TablePtr make(std::initializer_list<Entry> entries = {}) {
    return std::make_shared<Table>(entries);
  }

  // Setting nil removes the entry, as in Lua.
  void set(const Value& key, Value value);
  const Value& get(const Value& key) const;  // nil when absent
  bool has(const Value& key) const;
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace bw
