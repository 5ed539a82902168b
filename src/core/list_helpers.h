#pragma once
// 1-based list helpers over Table. A list is a Table whose elements sit under the numbers
// 1, 2, 3, ...; its length is the count of elements from 1 up to the first gap. Other
// entries of the table are left alone.
//
// The level, card id and command parsers depend on the exact behaviour below, so these keep
// the positions, inclusive bounds and edge cases as documented rather than STL habits.
//
// Every helper but join and in_array checks that its first argument is a table. When it is
// not, it prints "Error: table.<name> must be called on a table" and a stack trace and
// returns nothing (nullopt, nil or a null TablePtr); it never throws.
//
//   auto ids = table::list({3, 14});
//   table::push(ids, 15);                 // 3 (new length)
//   table::join(ids, ",");                // "3,14,15"
//   table::splice(ids, 2, 1);             // ids is now 3, 15
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"

namespace bw::table {

// A new list holding the items at 1, 2, ... (stops at the first nil item).
TablePtr list(std::initializer_list<Value> items = {});
TablePtr list(const std::vector<Value>& items);

// Elements from 1 up to the first gap; 0 for a non-table.
std::size_t length(const Table& list);
std::size_t length(const Value& list);

// The elements 1..length as a vector (empty for a non-table).
std::vector<Value> elements(const Value& list);

// Appends the items in order, stopping at the first nil one; the new length.
std::optional<std::size_t> pushValues(const Value& list, const std::vector<Value>& items);
template <class... Items>
std::optional<std::size_t> push(const Value& list, Items&&... items) {
  return pushValues(list, {Value(std::forward<Items>(items))...});
}

// Removes and returns the last element; nil for an empty list.
Value pop(const Value& list);

// Inserts the items at the front keeping their order (the first item becomes element 1),
// stopping at the first nil one; the new length.
std::optional<std::size_t> unshiftValues(const Value& list, const std::vector<Value>& items);
template <class... Items>
std::optional<std::size_t> unshift(const Value& list, Items&&... items) {
  return unshiftValues(list, {Value(std::forward<Items>(items))...});
}

// A negative start becomes length + start. Removes `count` elements at position start (each
// removal at that same position, the rest closing up; removals past the end remove
// nothing), then, if the first item is present, inserts the items at start, start + 1, ...
// (an insert position before 1 or after the end is taken as the front or the end).
// Returns the list itself, not the removed elements.
TablePtr spliceValues(const Value& list, long long start, long long count, const std::vector<Value>& items);
template <class... Items>
TablePtr splice(const Value& list, long long start, long long count, Items&&... items) {
  return spliceValues(list, start, count, {Value(std::forward<Items>(items))...});
}

// A new list of the elements at positions from..to, both included, absent positions
// skipped. From defaults to 0, to to the length; a negative to becomes length + to.
// slice(list) is a copy of the whole list.
TablePtr slice(const Value& list, std::optional<long long> from = std::nullopt,
               std::optional<long long> to = std::nullopt);

// The elements in their printed form with the separator between them; "" for an empty
// list or a non-table.
std::string join(const Value& list, std::string_view separator);

// True when the key is one of the table's keys (keys, not values); false for a non-table.
bool in_array(const Value& table, const Value& key);

}  // namespace bw::table

namespace bw::text {

// Splits at each occurrence of the literal separator, scanning from the left. Every piece
// between separators is kept, empty ones included: "a,,b" gives "a", "", "b"; "a," gives
// "a", ""; a text without the separator gives itself; "" gives one empty piece. An empty
// separator does not split.
std::vector<std::string> split(std::string_view text, std::string_view separator = " ");

// As split, each piece converted to a number; pieces that are not numbers (the empty ones
// among them) are dropped, so "" gives no numbers and "12,5" gives 12 and 5.
std::vector<double> splitNumbers(std::string_view text, std::string_view separator = " ");

// The number a piece of text stands for (surrounding blanks allowed), or nothing.
std::optional<double> toNumber(std::string_view piece);

}  // namespace bw::text
