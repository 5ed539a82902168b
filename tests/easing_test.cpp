/*
 * Checks the easing functions f(t, b, c, d), which lead from b to b + c while t runs from 0 to d.
 * One table of named functions feeds the test of the two ends; the other tests choose their own
 * curves and compare them with closed forms, fixed values or one another. Polynomial, circular and
 * bouncing curves are also tested where their pieces join, since a slip there would show as a jump
 * in a movement. The tests share no changing state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tween/easing/bounce.h"
#include "tween/easing/circ.h"
#include "tween/easing/linear.h"
#include "tween/easing/quart.h"

namespace bw {
namespace {

struct NamedEase {
  std::string name;
  EaseFunction f;
};

// Built on the first call and kept, so the returned reference stays valid. A function added here
// gets the test of both ends without further work.
const std::vector<NamedEase>& allEases() {
  static const std::vector<NamedEase> eases = {
      {"Linear.easeNone", Linear::easeNone}, {"Linear.easeIn", Linear::easeIn},
      {"Linear.easeOut", Linear::easeOut},   {"Linear.easeInOut", Linear::easeInOut},
      {"Quart.easeIn", Quart::easeIn},       {"Quart.easeOut", Quart::easeOut},
      {"Quart.easeInOut", Quart::easeInOut}, {"Circ.easeIn", Circ::easeIn},
      {"Circ.easeOut", Circ::easeOut},       {"Circ.easeInOut", Circ::easeInOut},
      {"Bounce.easeIn", Bounce::easeIn},     {"Bounce.easeOut", Bounce::easeOut},
      {"Bounce.easeInOut", Bounce::easeInOut}};
  return eases;
}

TEST(Easing, EveryFunctionStartsAtBAndEndsAtBPlusC) {
  for (const auto& [name, f] : allEases()) {
    SCOPED_TRACE(name);
    EXPECT_DOUBLE_EQ(f(0, 2, 5, 7), 2);
    EXPECT_DOUBLE_EQ(f(7, 2, 5, 7), 7);
    EXPECT_DOUBLE_EQ(f(0, -3, -10, 12), -3);
    // The third argument is a change, not a target: from -3 by -10 ends at -13.
    EXPECT_DOUBLE_EQ(f(12, -3, -10, 12), -13);
  }
}

TEST(Easing, TheFourLinearFunctionsAreOneCurve) {
  for (double d : {1.0, 7.0, 20.0}) {
    // Steps of 0.5 are exact in binary, so t lands precisely on d and the end of the span is
    // tested too.
    for (double t = 0; t <= d; t += 0.5) {
      const double expected = 6 * t / d + 4;
      EXPECT_DOUBLE_EQ(Linear::easeNone(t, 4, 6, d), expected);
      EXPECT_EQ(Linear::easeIn(t, 4, 6, d), Linear::easeNone(t, 4, 6, d));
      EXPECT_EQ(Linear::easeOut(t, 4, 6, d), Linear::easeNone(t, 4, 6, d));
      EXPECT_EQ(Linear::easeInOut(t, 4, 6, d), Linear::easeNone(t, 4, 6, d));
    }
  }
}

TEST(Easing, MidpointValuesOfTheCurves) {
  // At a quarter and at the middle of the span, against the closed forms.
  struct Case {
    std::string name;
    EaseFunction f;
    double t;
    double expected;  // ratio, for b = 0, c = 1, d = 8
  };
  // Quart.easeInOut at t = 2 of 8 is halfway through its first half: (1/2)^4 is 1/16, halved to
  // 0.5/16. Bounce.easeIn mirrors easeOut, so t = 2 is checked against easeOut at 8 - 2 = 6.
  const std::vector<Case> cases = {
      {"Quart.easeIn half", Quart::easeIn, 4, 1.0 / 16},
      {"Quart.easeOut half", Quart::easeOut, 4, 15.0 / 16},
      {"Quart.easeInOut quarter", Quart::easeInOut, 2, 0.5 / 16},
      {"Quart.easeInOut three quarters", Quart::easeInOut, 6, 1 - 0.5 / 16},
      {"Circ.easeIn half", Circ::easeIn, 4, 1 - std::sqrt(0.75)},
      {"Circ.easeOut half", Circ::easeOut, 4, std::sqrt(0.75)},
      {"Circ.easeInOut quarter", Circ::easeInOut, 2, (1 - std::sqrt(0.75)) / 2},
      {"Circ.easeInOut three quarters", Circ::easeInOut, 6, (1 + std::sqrt(0.75)) / 2},
      {"Bounce.easeIn quarter", Bounce::easeIn, 2, 1 - Bounce::easeOut(6, 0, 1, 8)},
      {"Bounce.easeInOut quarter", Bounce::easeInOut, 2, Bounce::easeIn(4, 0, 1, 8) / 2},
      {"Bounce.easeInOut three quarters", Bounce::easeInOut, 6, Bounce::easeOut(4, 0, 1, 8) / 2 + 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.f(c.t, 0, 1, 8), c.expected, 1e-12);
    // b and c scale and shift the same curve.
    EXPECT_NEAR(c.f(c.t, 10, -4, 8), 10 - 4 * c.expected, 1e-12);
  }
}

TEST(Easing, BounceEaseOutOverTenFrames) {
  // The first arc is (2.75 * t / 10) squared, so frame 1 gives 0.275 squared, 0.075625. Frame 4
  // lies past 1 / 2.75 and on the second arc: (1.1 - 1.5) squared plus 0.75 is 0.91.
  const std::vector<double> expected = {0.075625, 0.3025, 0.680625, 0.91,  0.765625,
                                        0.7725,   0.930625, 0.94,   0.988125, 1};
  for (int t = 1; t <= 10; ++t) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(Bounce::easeOut(t, 0, 1, 10), expected[static_cast<std::size_t>(t - 1)], 1e-12);
  }
  EXPECT_DOUBLE_EQ(Bounce::easeOut(10, 0, 1, 10), 1.0);
}

TEST(Easing, BounceArcsMeetAtTheirBreakpoints) {
  // Each arc ends at full height, where the next must begin. Values just before and at the
  // breakpoint therefore agree, whichever arc takes the point itself.
  for (double u : {1 / 2.75, 2 / 2.75, 2.5 / 2.75}) {
    SCOPED_TRACE(u);
    EXPECT_NEAR(Bounce::easeOut(u - 1e-9, 0, 1, 1), 1.0, 1e-6);
    EXPECT_NEAR(Bounce::easeOut(u, 0, 1, 1), Bounce::easeOut(u - 1e-9, 0, 1, 1), 1e-6);
  }
}

TEST(Easing, CircEaseOutOverTwentyFiveFrames) {
  // 1/25 - 1 is -0.96, and the root of 1 - 0.9216 = 0.0784 is 0.28.
  EXPECT_DOUBLE_EQ(Circ::easeOut(1, 0, 1, 25), 0.28);
  EXPECT_DOUBLE_EQ(Circ::easeOut(25, 0, 1, 25), 1.0);
}

TEST(Easing, EaseInOutGivesHalfTheChangeAtTheMiddleFromEitherSide) {
  const std::vector<NamedEase> inOut = {{"Quart", Quart::easeInOut},
                                        {"Circ", Circ::easeInOut},
                                        {"Bounce", Bounce::easeInOut}};
  for (const auto& [name, f] : inOut) {
    SCOPED_TRACE(name);
    EXPECT_EQ(f(5, 3, 10, 10), 8);
    // The circle is steep at its middle, hence the loose bound.
    EXPECT_NEAR(f(5 - 1e-9, 3, 10, 10), 8, 1e-3);
    // For Circ, 1e-9 is 2e-10 of the half span of 5; the root of about 4e-10 is 2e-5, and times
    // half the change that is 1e-4, within the bound.
    EXPECT_NEAR(f(5 + 1e-9, 3, 10, 10), 8, 1e-3);
  }
}

}  // namespace
}  // namespace bw
