/*
 * Tests the small core helpers: choosing between two values, turning values and tables into text,
 * and reading or writing numeric properties by name. The property functions work on any
 * PropertyTarget, so they are run on a node-like fake with fixed names and on NumericFields, which
 * takes its names from the caller. A failed access is printed and signalled by the return value,
 * so those tests check both the result and the captured console output.
 */
#include "core/support.h"

#include <gtest/gtest.h>

#include "core/console.h"

namespace bw {
namespace {

TEST(Branch, PicksByConditionAfterEvaluatingBoth) {
  int evaluated = 0;
  auto count = [&](int v) { ++evaluated; return v; };
  EXPECT_EQ(branch(true, count(1), count(2)), 1);
  EXPECT_EQ(branch(false, count(1), count(2)), 2);
  // Two calls with two arguments each give 4. Unlike ?:, the side effects of the value not chosen
  // still happen.
  EXPECT_EQ(evaluated, 4);
}

TEST(ToString, PrintsEachKindOfValue) {
  struct Case {
    Value value;
    std::string expected;
  };
  const Case cases[] = {
      {Value(), "nil"},       {Value("text"), "text"}, {Value(3), "3"},
      {Value(0.5), "0.5"},    {Value(true), "true"},   {Value(false), "false"},
  };
  for (const auto& c : cases) EXPECT_EQ(to_string(c.value), c.expected);
  // Text is quoted inside a table but not on its own, and the entry under key 1 prints without its
  // key.
  EXPECT_EQ(to_string(Value(Table::make({{1, "a"}}))), "\"a\"\n");
}

TEST(TablePrint, NestsIndentsAndStopsAtTablesAlreadyPrinted) {
  auto inner = Table::make({{"id", 7}});
  auto outer = Table::make({{1, "first"}, {"name", "deck"}, {"cards", inner}});
  // Named values print as name = "value", numbers included. The nested table shows only braces,
  // without its name "cards", and its entries are indented by two.
  EXPECT_EQ(table_print(Value(outer)),
            "\"first\"\n"
            "name = \"deck\"\n"
            "{\n"
            "  id = \"7\"\n"
            "}\n");
  // The second argument is the starting indent: four blanks, then the opening quote of "first".
  EXPECT_EQ(table_print(Value(outer), 4).substr(0, 5), "    \"");
  EXPECT_EQ(table_print(Value(12)), "12\n");

  // A table that contains itself is printed by its plain form the second time.
  auto loop = Table::make({{"n", 1}});
  loop->set("self", loop);
  EXPECT_EQ(table_print(Value(loop)), "n = \"1\"\nself = \"" + Value(loop).plain() + "\"\n");
  loop->set("self", Value());  // break the cycle so the table is freed
}

// A display-node-like target: only the six node properties exist.
class FakeNode : public PropertyTarget {
 public:
  // An empty result means the name is unknown, which _property_getter reports as a failure; 0
  // would be a valid value.
  std::optional<double> getProperty(std::string_view name) const override {
    if (name == "x") return x;
    if (name == "frame") return frame;
    return std::nullopt;
  }
  bool setProperty(std::string_view name, double value) override {
    if (name == "x") x = value;
    else if (name == "frame") frame = value;
    else return false;
    return true;
  }
  double x = 0;
  double frame = 0;
};

TEST(PropertyAccess, FrameIsRoundedDownForEveryTarget) {
  FakeNode node;
  EXPECT_TRUE(_property_setter(node, "frame", 4.7));
  EXPECT_EQ(node.frame, 4);
  NumericFields fields;
  // 2.99 must become 2, which tells rounding down from rounding to nearest.
  EXPECT_TRUE(_property_setter(fields, "frame", 2.99));
  EXPECT_EQ(fields.get("frame"), 2);
  EXPECT_TRUE(_property_setter(node, "x", 1.5));
  EXPECT_EQ(_property_getter(node, "x"), 1.5);
}

TEST(PropertyAccess, GetterMissReportsAndReturnsNothing) {
  FakeNode node;
  console::Capture capture;
  EXPECT_EQ(_property_getter(node, "coins"), std::nullopt);
  EXPECT_TRUE(capture.contains("_property_getter fail: coins"));
  EXPECT_TRUE(capture.contains("stack traceback:"));

  // Starts the setter's check from empty output, without the getter's lines.
  capture.clear();
  EXPECT_FALSE(_property_setter(node, "coins", 3));
  EXPECT_TRUE(capture.contains("_property_setter fail: coins"));
}

TEST(PropertyAccess, NumericFieldsTweenLikeNodeProperties) {
  NumericFields counter{{"coins", 100}};
  EXPECT_EQ(_property_getter(counter, "coins"), 100);
  EXPECT_TRUE(_property_setter(counter, "coins", 250.5));
  EXPECT_EQ(counter.get("coins"), 250.5);
  EXPECT_FALSE(counter.has("hearts"));
  // The second argument is returned for a field that does not exist.
  EXPECT_EQ(counter.get("hearts", -1), -1);
}

}  // namespace
}  // namespace bw
