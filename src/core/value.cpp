/*
 * Implements the tagged value and the ordered table built on it. Typed reads test which kind is
 * held and do not convert between kinds, so the text "5" read as a number gives the fallback.
 * Tables find keys by scanning with the equality operator, so its rules decide which keys are the
 * same: the number 1 and the text "1" are two separate entries.
 */
#include "core/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace bw {

bool Value::asBool(bool fallback) const {
  if (auto* b = std::get_if<bool>(&data_)) return *b;
  return fallback;
}

double Value::asNumber(double fallback) const {
  if (auto* n = std::get_if<double>(&data_)) return *n;
  return fallback;
}

long long Value::asInt(long long fallback) const {
  auto* n = std::get_if<double>(&data_);
  if (!n || std::isnan(*n)) return fallback;
  // Converting a double outside the range of long long is undefined; saturate instead.
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  // 2^63 is one past the largest long long, hence >= here, while -2^63 is itself representable and
  // passes the next test. So 1e30 gives the maximum and -2.7 becomes -2.
  if (*n >= kLimit) return std::numeric_limits<long long>::max();
  if (*n < -kLimit) return std::numeric_limits<long long>::min();
  return static_cast<long long>(*n);
}

std::string Value::asString(std::string fallback) const {
  if (auto* s = std::get_if<std::string>(&data_)) return *s;
  return fallback;
}

TablePtr Value::asTable() const {
  if (auto* t = std::get_if<TablePtr>(&data_)) return *t;
  return nullptr;
}

bool operator==(const Value& a, const Value& b) {
  if (a.data_.index() != b.data_.index()) return false;
  if (auto* ra = std::get_if<ObjectRef>(&a.data_)) {
    return ra->identity == std::get<ObjectRef>(b.data_).identity;
  }
  if (auto* ta = std::get_if<TablePtr>(&a.data_)) return *ta == std::get<TablePtr>(b.data_);
  if (auto* da = std::get_if<double>(&a.data_)) return *da == std::get<double>(b.data_);
  if (auto* sa = std::get_if<std::string>(&a.data_)) return *sa == std::get<std::string>(b.data_);
  if (auto* ba = std::get_if<bool>(&a.data_)) return *ba == std::get<bool>(b.data_);
  return true;  // both nil
}

std::string formatNumber(double n) {
  if (std::isnan(n)) return n != n && std::signbit(n) ? "-nan" : "nan";
  if (std::isinf(n)) return n > 0 ? "inf" : "-inf";
  // Whole numbers below 1e15 are printed digit by digit: 123456789012346 stays exact, where %.14g
  // would give 1.2345678901235e+14. The bound also keeps the cast within range.
  if (n == std::floor(n) && std::fabs(n) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(n));
    return buf;
  }
  // %.14g is the form Lua prints numbers in.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14g", n);
  return buf;
}

std::string Value::plain() const {
  char buf[48];
  // The case numbers follow the order of the variant's alternatives, so reordering those means
  // renumbering here; otherwise std::get throws.
  switch (data_.index()) {
    case 0: return "nil";
    case 1: return std::get<bool>(data_) ? "true" : "false";
    case 2: return formatNumber(std::get<double>(data_));
    case 3: return std::get<std::string>(data_);
    case 4:
      std::snprintf(buf, sizeof buf, "table: %p", static_cast<const void*>(std::get<TablePtr>(data_).get()));
      return buf;
    default:
      std::snprintf(buf, sizeof buf, "object: %p", std::get<ObjectRef>(data_).identity);
      return buf;
  }
}

Table::Table(std::initializer_list<Entry> entries) {
  for (const auto& [k, v] : entries) set(k, v);
}

void Table::set(const Value& key, Value value) {
  if (key.isNil()) return;
  // An overwritten entry keeps its place in the iteration order; one removed and set again goes to
  // the end.
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->first == key) {
      if (value.isNil()) {
        entries_.erase(it);
      } else {
        it->second = std::move(value);
      }
      return;
    }
  }
  if (!value.isNil()) entries_.emplace_back(key, std::move(value));
}

const Value& Table::get(const Value& key) const {
  // One shared nil lets a miss return a reference too. A reference to a found entry points into
  // the vector, so don't hold it across a change to the table.
  static const Value nil;
  for (const auto& entry : entries_) {
    if (entry.first == key) return entry.second;
  }
  return nil;
}

bool Table::has(const Value& key) const { return !get(key).isNil(); }

}  // namespace bw
