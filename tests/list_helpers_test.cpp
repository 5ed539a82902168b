/*
 * Pins down how the list helpers treat tables as lists counted from 1, and how text is split into
 * pieces or numbers. Many expectations compare the list joined with commas, so they rest on join
 * as well. Push, pop, unshift and splice change the table they are given, while slice builds a new
 * one. When one of these five gets a value that is not a table, it reports this on the console and
 * returns an empty result.
 */
#include "core/list_helpers.h"

#include <gtest/gtest.h>

#include "core/console.h"

namespace bw {
namespace {

// The list's elements as one text, for compact expectations.
std::string items(const Value& list) { return table::join(list, ","); }

TEST(ListHelpers, PushAndUnshiftReturnTheNewLengthAndStopAtNil) {
  auto list = table::list({"b"});
  EXPECT_EQ(table::push(list, "c", "d"), 3u);
  EXPECT_EQ(table::unshift(list, "x", "a"), 5u);
  EXPECT_EQ(items(list), "x,a,b,c,d");
  // The nil ends the arguments: "e" is added, "never" is not, and the length returned is 5 + 1 =
  // 6.
  EXPECT_EQ(table::push(list, "e", Value(), "never"), 6u);
  EXPECT_EQ(items(list), "x,a,b,c,d,e");
}

TEST(ListHelpers, PopTakesTheLastAndNothingFromAnEmptyList) {
  auto list = table::list({1, 2});
  EXPECT_EQ(table::pop(list), Value(2));
  EXPECT_EQ(table::pop(list), Value(1));
  EXPECT_TRUE(table::pop(list).isNil());
  EXPECT_EQ(table::length(Value(list)), 0u);
}

TEST(ListHelpers, LengthStopsAtTheFirstGap) {
  auto t = Table::make({{1, "a"}, {2, "b"}, {4, "d"}, {"name", "x"}});
  EXPECT_EQ(table::length(*t), 2u);
  // The new element goes to position 3, one past the counted length of 2. The result is 2 + 1 = 3,
  // although the list now runs on to the old element at 4.
  EXPECT_EQ(table::push(t, "c"), 3u);
  EXPECT_EQ(items(t), "a,b,c,d");  // the pushed element closed the gap
  EXPECT_EQ(t->get("name"), Value("x"));
}

TEST(ListHelpers, SpliceRemovesInPlaceInsertsAndReturnsTheList) {
  struct Case {
    long long start, count;
    std::vector<Value> insert;
    std::string expected;
  };
  const Case cases[] = {
      {3, 1, {}, "a,b,d,e"},           // removes the third of five
      {2, 2, {}, "a,d,e"},             // following elements close up
      {4, 5, {}, "a,b,c"},             // removals past the end find nothing
      {9, 1, {}, "a,b,c,d,e"},         // start past the end removes nothing
      {-1, 1, {}, "a,b,c,e"},          // -1 becomes length - 1 = 4
      {2, 1, {"x", "y"}, "a,x,y,c,d,e"},
      {3, 0, {"x"}, "a,b,x,c,d,e"},
      {9, 0, {"x"}, "a,b,c,d,e,x"},    // insert after the end appends
      {2, 1, {Value(), "x"}, "a,c,d,e"},  // an absent first item inserts nothing
  };
  for (const auto& c : cases) {
    // Splice changes its list in place, so each case needs a fresh one.
    auto list = table::list({"a", "b", "c", "d", "e"});
    TablePtr result = table::spliceValues(list, c.start, c.count, c.insert);
    // Pointers are compared here, so the very same table must come back, not a copy with equal
    // elements.
    EXPECT_EQ(result, list) << c.start << "," << c.count;
    EXPECT_EQ(items(list), c.expected) << c.start << "," << c.count;
    EXPECT_EQ(table::length(*list), table::elements(list).size());
  }
}

TEST(ListHelpers, SliceBoundsAreInclusiveWithDefaultsAndNegativeEnd) {
  struct Case {
    std::optional<long long> from, to;
    std::string expected;
  };
  // A negative end works like a negative start in splice: with three elements, -1 becomes 3 - 1 =
  // 2, so the last element is left out.
  const Case cases[] = {
      {1, 2, "a,b"},
      {1, -1, "a,b"},
      {2, std::nullopt, "b,c"},
      {std::nullopt, std::nullopt, "a,b,c"},
      {0, 1, "a"},       // position 0 is absent and skipped
      {3, 9, "c"},       // positions past the end are skipped
      {3, 2, ""},
  };
  auto list = table::list({"a", "b", "c"});
  for (const auto& c : cases) {
    TablePtr part = table::slice(list, c.from, c.to);
    ASSERT_TRUE(part);
    EXPECT_NE(part, list);
    EXPECT_EQ(items(part), c.expected);
  }
  EXPECT_EQ(items(list), "a,b,c");
}

TEST(ListHelpers, JoinPrintsElements) {
  EXPECT_EQ(table::join(table::list(), ","), "");
  EXPECT_EQ(table::join(table::list({14}), ","), "14");
  EXPECT_EQ(table::join(table::list({3, 14}), ","), "3,14");
  EXPECT_EQ(table::join(Value("not a list"), ","), "");
}

TEST(ListHelpers, InArrayTestsKeysNotValues) {
  auto list = table::list({5, 7});
  // The keys of this list are 1 and 2, so 7 is not found although it is a value, while 2 is.
  EXPECT_FALSE(table::in_array(list, 7));
  EXPECT_TRUE(table::in_array(list, 2));
  auto named = Table::make({{"ease", 1}, {"onComplete", true}});
  EXPECT_TRUE(table::in_array(named, "ease"));
  EXPECT_FALSE(table::in_array(named, "x"));
  EXPECT_FALSE(table::in_array(Value(3), 1));
}

TEST(ListHelpers, NonTableIsReportedWithTheHelpersNameAndNothingReturned) {
  console::Capture capture;
  const Value notList("3,14");
  EXPECT_EQ(table::push(notList, 1), std::nullopt);
  EXPECT_TRUE(table::pop(notList).isNil());
  EXPECT_EQ(table::unshift(notList, 1), std::nullopt);
  EXPECT_EQ(table::splice(notList, 1, 1), nullptr);
  EXPECT_EQ(table::slice(Value()), nullptr);
  for (const char* name : {"push", "pop", "unshift", "splice", "slice"}) {
    EXPECT_TRUE(capture.contains(std::string("Error: table.") + name + " must be called on a table")) << name;
  }
  EXPECT_TRUE(capture.contains("stack traceback:"));
}

TEST(Split, KeepsEveryPieceIncludingEmptyOnes) {
  struct Case {
    std::string text, separator;
    std::vector<std::string> expected;
  };
  // There is one piece more than there are separators found, so an empty text gives one empty
  // piece. An empty separator splits nothing.
  const Case cases[] = {
      {"", ",", {""}},
      {"3,14", ",", {"3", "14"}},
      {"a,,b", ",", {"a", "", "b"}},
      {"a,", ",", {"a", ""}},
      {",a", ",", {"", "a"}},
      {"abc", ",", {"abc"}},
      {"1::0,1:2", "::", {"1", "0,1:2"}},
      {"a:::b", "::", {"a", ":b"}},  // scanned from the left
      {"card 12", " ", {"card", "12"}},
      {"abc", "", {"abc"}},
  };
  for (const auto& c : cases) EXPECT_EQ(text::split(c.text, c.separator), c.expected) << c.text;
  EXPECT_EQ(text::split("deck 3"), (std::vector<std::string>{"deck", "3"}));
}

TEST(Split, NumberConversionDropsWhatIsNotANumber) {
  struct Case {
    std::string text;
    std::vector<double> expected;
  };
  // Pieces that are empty or not finite numbers vanish and the rest close up, so positions can
  // shift: in "0,x,-3,2.5" the -3 is third in the text but second in the result. Spaces around a
  // number do not spoil it.
  const Case cases[] = {
      {"", {}},
      {"12,5", {12, 5}},
      {"1,,2,", {1, 2}},
      {"0,x,-3,2.5", {0, -3, 2.5}},
      {"inf,nan,7", {7}},
      {" 4 ,5", {4, 5}},
  };
  for (const auto& c : cases) EXPECT_EQ(text::splitNumbers(c.text, ","), c.expected) << c.text;
}

}  // namespace
}  // namespace bw
