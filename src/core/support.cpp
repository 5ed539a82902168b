/*
 * Prints values and nested tables as text, and reads or writes named numeric properties of tween
 * targets, with a console report and stack trace when a target refuses the name. to_string hands
 * tables to table_print, which recurses with one shared set of visited tables. NumericFields
 * offers its own named numbers through the same property calls.
 */
#include "core/support.h"

#include <cmath>

#include "core/console.h"

namespace bw {

std::string to_string(const Value& value) {
  if (value.isTable()) return table_print(value);
  return value.plain();
}

std::string table_print(const Value& value, int indent) {
  std::unordered_set<const Table*> seen;
  return table_print(value, indent, seen);
}

std::string table_print(const Value& value, int indent, std::unordered_set<const Table*>& seen) {
  TablePtr table = value.asTable();
  if (!table) return value.plain() + "\n";
  // Recorded before the entries are walked, so a table that contains itself is not entered again.
  // Nothing is removed from the set, so a table reached twice is expanded the first time and
  // printed through plain() afterwards.
  seen.insert(table.get());
  // A negative indent would turn into a huge size in the cast, so it counts as 0.
  const std::string pad(static_cast<std::size_t>(indent < 0 ? 0 : indent), ' ');
  std::string out;
  for (const auto& [key, entry] : table->entries()) {
    TablePtr nested = entry.asTable();
    if (nested && !seen.contains(nested.get())) {
      out += pad + "{\n";
      out += table_print(entry, indent + 2, seen);
      out += pad + "}\n";
    } else if (key.isNumber()) {
      out += pad + "\"" + entry.plain() + "\"\n";
    } else {
      out += pad + key.plain() + " = \"" + entry.plain() + "\"\n";
    }
  }
  return out;
}

std::optional<double> _property_getter(const PropertyTarget& object, std::string_view name) {
  if (auto value = object.getProperty(name)) return value;
  console::log("_property_getter fail: " + std::string(name));
  console::traceback();
  return std::nullopt;
}

bool _property_setter(PropertyTarget& object, std::string_view name, double value) {
  // A clip shows whole frames only.
  if (name == "frame") value = std::floor(value);
  if (object.setProperty(name, value)) return true;
  console::log("_property_setter fail: " + std::string(name));
  console::traceback();
  return false;
}

std::optional<double> NumericFields::getProperty(std::string_view name) const {
  auto it = fields_.find(name);
  if (it == fields_.end()) return std::nullopt;
  return it->second;
}

// An unknown name creates the field, so a write succeeds where getProperty would have found
// nothing.
bool NumericFields::setProperty(std::string_view name, double value) {
  auto it = fields_.find(name);
  if (it == fields_.end()) {
    fields_.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
  return true;
}

double NumericFields::get(std::string_view name, double fallback) const {
  return getProperty(name).value_or(fallback);
}

bool NumericFields::has(std::string_view name) const { return fields_.find(name) != fields_.end(); }

}  // namespace bw
