#pragma once
// Small helpers every module leans on: a conditional value, console dumps of values, and
// the property getter and setter through which tweens read and write what they animate.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/property_target.h"
#include "core/value.h"

namespace bw {

// a when the condition holds, else b. Both are evaluated before the choice, as with any
// function arguments.
template <class T>
T branch(bool condition, T a, T b) {
  return condition ? std::move(a) : std::move(b);
}

// "nil" for nothing, a text as it is, a table through table_print, anything else in its
// plain printed form (numbers in shortest form, "true", "false").
std::string to_string(const Value& value);

// A readable dump. A non-table gives its printed form and a line break. A table gives one
// line per entry in iteration order, each indented by `indent` spaces: a nested table not
// printed yet gives "{", its entries at indent + 2, and "}" (its key is not shown); a
// numbered entry gives the value in double quotes; a named one gives `key = "value"`.
// A table met a second time is shown by its plain printed form instead of being entered.
std::string table_print(const Value& value, int indent = 0);
std::string table_print(const Value& value, int indent, std::unordered_set<const Table*>& seen);

// Reads the named property of a tween target: x, y, alpha, scaleX, scaleY and frame are the
// node's own properties, any other name the target's named field. When the target has
// nothing by that name, prints "_property_getter fail: <name>" and a stack trace, and
// returns nothing.
std::optional<double> _property_getter(const PropertyTarget& object, std::string_view name);

// Writes the named property. "frame" is written rounded down, whatever the target. A
// target that refuses the name gets "_property_setter fail: <name>" and a stack trace on the
// console; the result tells whether the write happened.
bool _property_setter(PropertyTarget& object, std::string_view name, double value);

// A plain object with named numeric fields that a tween can move like a display node (for
// instance a running coin count shown while it counts up). Writing a name that is not there
// yet creates the field.
class NumericFields : public PropertyTarget {
 public:
  NumericFields() = default;
  NumericFields(std::initializer_list<std::pair<const std::string, double>> fields) : fields_(fields) {}

  std::optional<double> getProperty(std::string_view name) const override;
  bool setProperty(std::string_view name, double value) override;

  // The field's value, or the fallback when there is no such field.
  double get(std::string_view name, double fallback = 0) const;
  bool has(std::string_view name) const;

 private:
  std::map<std::string, double, std::less<>> fields_;
};

}  // namespace bw
