/*
 * Checks how a Value converts to a whole number and how a Table orders, replaces and drops its
 * entries. Both tests use only local objects, so neither depends on the other having run.
 */
#include "core/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bw {
namespace {

TEST(Value, WholeNumberReadsRoundTowardZeroAndNeverOverflow) {
  constexpr long long kMax = std::numeric_limits<long long>::max();
  constexpr long long kMin = std::numeric_limits<long long>::min();
  struct Case {
    Value value;
    long long expected;
  };
  const Case cases[] = {
      {Value(3.7), 3},
      {Value(-3.7), -3},
      {Value(-1), -1},
      {Value(1e300), kMax},
      {Value(-1e300), kMin},
      {Value(std::numeric_limits<double>::infinity()), kMax},
      {Value(std::nan("")), 42},  // the fallback
      {Value("7"), 42},           // a text is not a number
      {Value(), 42},
  };
  // No numeric row expects 42, so a fallback used by mistake cannot pass as a conversion.
  for (const auto& c : cases) EXPECT_EQ(c.value.asInt(42), c.expected) << c.value.plain();
}

TEST(Value, TablesKeepInsertionOrderAndNilRemoves) {
  Table t{{"b", 1}, {"a", 2}, {1, "x"}};
  t.set("b", 3);           // replaces in place
  t.set("a", Value());     // removes
  t.set(1.0, "y");         // 1 and 1.0 are one key
  // Three entries less "a" leave "b" and 1; setting 1.0 added none.
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t.entries()[0].first, Value("b"));
  EXPECT_EQ(t.entries()[0].second, Value(3));
  EXPECT_EQ(t.get(1), Value("y"));
  EXPECT_FALSE(t.has("a"));
  EXPECT_TRUE(t.get("missing").isNil());
}

}  // namespace
}  // namespace bw
