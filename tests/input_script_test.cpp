/*
 * Feeds short scripts to parseInputScript and checks both ways it can end. A good script gives its
 * steps in the order written, with numbers in `a` and `b` and a key's name in `key`. A bad one
 * gives no script and puts one message, with the line and what the step needs, into the caller's
 * string.
 */
#include "platform/sdl/input_script.h"

#include <gtest/gtest.h>

namespace bw::sdl {
namespace {

TEST(InputScript, ReadsStepsAndSkipsComments) {
  std::string error;
  auto script = parseInputScript("# set up\nresize 1000 700\n\nwait 3\nclick 500 350  # middle\nkey f11\ntap 1 2\nclose\n", &error);
  ASSERT_TRUE(script) << error;
  // Of the eight lines, the comment and the blank one give no step, which leaves six.
  ASSERT_EQ(script->steps.size(), 6u);
  EXPECT_EQ(script->steps[0].kind, InputStep::Kind::Resize);
  EXPECT_EQ(script->steps[0].a, 1000);
  EXPECT_EQ(script->steps[0].b, 700);
  EXPECT_EQ(script->steps[1].kind, InputStep::Kind::Wait);
  EXPECT_EQ(script->steps[1].a, 3);
  EXPECT_EQ(script->steps[2].kind, InputStep::Kind::Click);
  EXPECT_EQ(script->steps[3].key, "f11");
  EXPECT_EQ(script->steps[4].kind, InputStep::Kind::Tap);
  EXPECT_EQ(script->steps[5].kind, InputStep::Kind::Close);
}

TEST(InputScript, NamesTheBadLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Lines count from 1, and 16385 and 101 lie one past their limits. A number too large to hold
  // gets the same message as a malformed one.
  const Case cases[] = {
      {"jump 1 2", "line 1: unknown step 'jump'"},
      {"wait 1\nclick 5", "line 2: click needs a window position X Y"},
      {"resize 0 10", "line 1: resize needs a width and a height from 1 to 16384"},
      // A window this large once crashed the graphics stack.
      {"resize 100000 100000", "line 1: resize needs a width and a height from 1 to 16384"},
      {"resize 800 16385", "line 1: resize needs a width and a height from 1 to 16384"},
      {"wait 99999999999", "line 1: wait needs a number of frames"},
      {"down 1 2 3", "line 1: down needs a window position X Y"},
      {"key f12", "line 1: key needs one of escape, back, f11, left, right, up, down, space, enter, d, p, tab, shift-tab, "
                  "pageup, pagedown, home, end, t"},
      {"wheel 101", "line 1: wheel needs a number of notches from -100 to 100"},
      {"wheel up", "line 1: wheel needs a number of notches from -100 to 100"},
      {"wait -2", "line 1: wait needs a number of frames"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parseInputScript(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace bw::sdl
