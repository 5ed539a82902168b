/*
 * Checks that a handler calls its function once, whichever way it was built, and that a handler
 * without a function leaves a report on the console instead. The forms under test append a tagged
 * text to the one list inside Panel, so comparing that whole list shows which function ran, how
 * often and with what. The two forms with a target reach the list through the Panel they are
 * handed, which proves the target as well.
 */
#include "core/handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/console.h"

namespace bw {
namespace {

struct Panel {
  std::vector<std::string> calls;
  void closed(const Value& v) { calls.push_back("method:" + v.plain()); }
};

TEST(Handler, EveryFormRunsWithTheOneArgumentAndTheTargetWhereThereIsOne) {
  Panel panel;
  std::vector<std::string>& calls = panel.calls;
  struct Case {
    std::string name;
    Handler h;
    bool hasTarget;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"plain callable", [&](const Value& v) { calls.push_back("plain:" + v.plain()); }, false, "plain:7"},
      {"plain callable without argument", [&] { calls.push_back("bare"); }, false, "bare"},
      {"record from a function", handler([&](const Value& v) { calls.push_back("record:" + v.plain()); }), false,
       "record:7"},
      {"record with target",
       handler(&panel, [](Panel* p, const Value& v) { p->calls.push_back("target:" + v.plain()); }), true,
       "target:7"},
      {"record with member function", handler(&panel, &Panel::closed), true, "method:7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    EXPECT_TRUE(c.h.hasFunc());
    EXPECT_EQ(c.h.hasTarget(), c.hasTarget);
    EXPECT_EQ(c.h.target(), c.hasTarget ? &panel : nullptr);
    execute_handler(c.h, Value(7));
    EXPECT_EQ(calls, std::vector<std::string>{c.expected});
  }
}

TEST(Handler, ARecordWithoutFunctionPrintsAStackAndRunsNothing) {
  // Both ways to have no function are tried: the default handler and one made from an empty Func.
  for (const Handler& empty : {Handler(), handler(Handler::Func())}) {
    console::Capture capture;
    EXPECT_FALSE(empty.hasFunc());
    execute_handler(empty, Value("ignored"));
    EXPECT_TRUE(capture.contains("execute_handler: handler has no func"));
    ASSERT_GE(capture.lines().size(), 3u);  // the report, the stack heading and frames
    EXPECT_EQ(capture.lines()[1], "stack traceback:");
  }
}

}  // namespace
}  // namespace bw
