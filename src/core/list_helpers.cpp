/*
 * Implements 1-based lists on top of Table, with text splitting and number parsing beside them.
 * Unshift and splice copy the elements into a vector, edit that and write it back into the same
 * table, so other holders of the table see the change. Reading stops at the first nil, and items
 * to be added are cut at their first nil too. The editing helpers and slice go through checked(),
 * while length, elements and join quietly treat a non-table as empty.
 */
#include "core/list_helpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/console.h"

namespace bw::table {
namespace {

Value position(std::size_t i) { return Value(static_cast<double>(i)); }

// The list behind the value, or null after the error report naming the helper.
TablePtr checked(const Value& list, std::string_view helper) {
  if (TablePtr t = list.asTable()) return t;
  console::log("Error: table." + std::string(helper) + " must be called on a table");
  console::traceback();
  return nullptr;
}

std::vector<Value> read(const Table& t) {
  std::vector<Value> out;
  for (std::size_t i = 1;; ++i) {
    const Value& v = t.get(position(i));
    if (v.isNil()) break;
    out.push_back(v);
  }
  return out;
}

// Writes the elements back at 1..n and clears what was left of the old length.
void write(Table& t, const std::vector<Value>& items, std::size_t oldLength) {
  for (std::size_t i = 0; i < items.size(); ++i) t.set(position(i + 1), items[i]);
  // When 5 elements shrink to 3, positions 4 and 5 are set to nil here; without that the old tail
  // would still count as part of the list.
  for (std::size_t i = items.size() + 1; i <= oldLength; ++i) t.set(position(i), Value());
}

// The items up to the first nil one.
std::vector<Value> present(const std::vector<Value>& items) {
  auto end = std::find_if(items.begin(), items.end(), [](const Value& v) { return v.isNil(); });
  return {items.begin(), end};
}

}  // namespace

// The explicit vector selects the other overload; passing the initializer list on as it is would
// call this function again.
TablePtr list(std::initializer_list<Value> items) { return list(std::vector<Value>(items)); }

TablePtr list(const std::vector<Value>& items) {
  auto t = std::make_shared<Table>();
  write(*t, present(items), 0);
  return t;
}

std::size_t length(const Table& t) {
  std::size_t n = 0;
  while (t.has(position(n + 1))) ++n;
  return n;
}

std::size_t length(const Value& list) {
  TablePtr t = list.asTable();
  return t ? length(*t) : 0;
}

std::vector<Value> elements(const Value& list) {
  TablePtr t = list.asTable();
  return t ? read(*t) : std::vector<Value>{};
}

std::optional<std::size_t> pushValues(const Value& list, const std::vector<Value>& items) {
  TablePtr t = checked(list, "push");
  if (!t) return std::nullopt;
  std::size_t n = length(*t);
  for (const Value& item : present(items)) t->set(position(++n), item);
  return n;
}

Value pop(const Value& list) {
  TablePtr t = checked(list, "pop");
  if (!t) return {};
  std::size_t n = length(*t);
  if (n == 0) return {};
  // The copy is taken before the position is cleared, because clearing it would lose the value.
  Value last = t->get(position(n));
  t->set(position(n), Value());
  return last;
}

std::optional<std::size_t> unshiftValues(const Value& list, const std::vector<Value>& items) {
  TablePtr t = checked(list, "unshift");
  if (!t) return std::nullopt;
  std::vector<Value> all = present(items);
  // The old elements are read before write() starts, since it overwrites the same positions: 1, 2
  // put before 3, 14 gives 1, 2, 3, 14.
  std::vector<Value> old = read(*t);
  all.insert(all.end(), old.begin(), old.end());
  write(*t, all, old.size());
  return all.size();
}

TablePtr spliceValues(const Value& list, long long start, long long count, const std::vector<Value>& items) {
  TablePtr t = checked(list, "splice");
  if (!t) return nullptr;
  std::vector<Value> elems = read(*t);
  const std::size_t oldLength = elems.size();
  // Signed, so that a negative start can be added to it without wrapping around.
  const auto len = static_cast<long long>(oldLength);
  // With 5 elements, -1 becomes 4, the position before the last one.
  if (start < 0) start = len + start;
  // Each removal happens at the same position; once that position is past the end the
  // remaining removals find nothing.
  for (long long i = 0; i < count; ++i) {
    const auto size = static_cast<long long>(elems.size());
    // A start below 1 removes nothing, whatever the count, though items are still inserted at the
    // front.
    if (start < 1 || start > size) break;
    elems.erase(elems.begin() + (start - 1));
  }
  std::vector<Value> inserted = present(items);
  if (!inserted.empty()) {
    const auto size = static_cast<long long>(elems.size());
    // The size is taken after the removals, so replacing the last of 3 elements clamps 3 to the
    // range 1..3 and inserts at the end.
    const long long at = std::clamp(start, 1LL, size + 1);
    elems.insert(elems.begin() + (at - 1), inserted.begin(), inserted.end());
  }
  write(*t, elems, oldLength);
  return t;
}

TablePtr slice(const Value& list, std::optional<long long> from, std::optional<long long> to) {
  TablePtr t = checked(list, "slice");
  if (!t) return nullptr;
  std::vector<Value> elems = read(*t);
  const auto len = static_cast<long long>(elems.size());
  long long first = from.value_or(0);
  long long last = to.value_or(len);
  // Only the upper bound counts from the end: with 5 elements, from 2 and to -1 gives positions 2
  // to 4. A negative from is simply raised to 1 below.
  if (last < 0) last = len + last;
  auto out = std::make_shared<Table>();
  std::size_t n = 0;
  for (long long i = std::max(first, 1LL); i <= std::min(last, len); ++i) {
    // The copy is numbered from 1 again, wherever the range began.
    out->set(position(++n), elems[static_cast<std::size_t>(i - 1)]);
  }
  return out;
}

std::string join(const Value& list, std::string_view separator) {
  std::string out;
  bool first = true;
  for (const Value& v : elements(list)) {
    // A flag rather than a test for empty output, because the first element may itself print as an
    // empty string.
    if (!first) out += separator;
    out += v.plain();
    first = false;
  }
  return out;
}

bool in_array(const Value& table, const Value& key) {
  TablePtr t = table.asTable();
  return t && t->has(key);
}

}  // namespace bw::table

namespace bw::text {

std::vector<std::string> split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  // An empty separator would be found at the same place each time, and the loop below would never
  // advance.
  if (separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  std::size_t from = 0;
  for (;;) {
    std::size_t at = text.find(separator, from);
    if (at == std::string_view::npos) {
      pieces.emplace_back(text.substr(from));
      return pieces;
    }
    pieces.emplace_back(text.substr(from, at - from));
    from = at + separator.size();
  }
}

std::optional<double> toNumber(std::string_view piece) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!piece.empty() && blank(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && blank(piece.back())) piece.remove_suffix(1);
  if (piece.empty()) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // The end check rejects trailing text such as "12a", and the finite check rejects "inf" and
  // "nan", which from_chars accepts.
  if (ec != std::errc() || end != piece.data() + piece.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::vector<double> splitNumbers(std::string_view text, std::string_view separator) {
  std::vector<double> numbers;
  for (const std::string& piece : split(text, separator)) {
    // Dropped pieces close up, so an index here may differ from the one in split(): "1,,3" puts 3
    // at index 1.
    if (auto n = toNumber(piece)) numbers.push_back(*n);
  }
  return numbers;
}

}  // namespace bw::text
