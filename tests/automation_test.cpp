// The automation runner: scripts run against the real program (BW_BINARY), and the
// runner's own pieces (paths, checking, bridges) in process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <fstream>
#include <sstream>

#include "core/console.h"
#include "core/frame_update.h"
#include "wallet/host_entry.h"
#include "services/bridges.h"
#include "display/button.h"
#include "display/stage.h"
#include "platform/headless/automation.h"
#include "program_run.h"
#include "temp_assets.h"

namespace bw {
namespace {

// Matches any line that contains the text, not the whole line, so an expectation can name just the
// part that matters and leave out prefixes or trailing values.
bool hasLine(const test_support::ProgramRun& run, const std::string& text) {
  auto lines = run.lines();
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Each test gets its own folder of assets and starts the real program on it as a separate run. The
// exit status then tells the outcome: 0 when every check passed, 1 when the script ran on past
// failed checks, 2 when the script or an option was refused.
class AutomationScript : public ::testing::Test {
 protected:
  void SetUp() override {
    files.image("btn.png", 100, 60);
    files.image("star.png", 40, 40);
    // The content of map is 800 wider than its view, which leaves room for a flick to glide. The
    // one key of fall sits at 0.2 seconds, which the tests below count as 6 frames. The clip has
    // four frames, 0 to 3, and starts on frame 0.
    files.write("layouts/Board.json", R"({
      "children": [
        {"name": "map", "kind": "scrollview", "size": [400, 200], "contentSize": [1200, 200],
         "children": [{"name": "btn1", "kind": "button", "image": "btn.png", "x": 350, "y": 100}]},
        {"name": "title", "kind": "label", "text": "Hello map", "x": 600, "y": 400,
         "animations": {"fall": [{"time": 0.2, "y": 300, "alpha": 0.5}]}},
        {"name": "star", "kind": "clip", "x": 600, "y": 100, "image": "star.png",
         "frames": [{"label": "a"}, {}, {}, {"label": "d"}], "sequences": {"all": [0, 3]}}
      ]})");
  }
  // Overwrites run.script on each call, so one test can run several scripts in turn. Messages
  // about a script start with this file name and the line, as in "run.script:2:". The text in more
  // goes last on the command line, for extra options.
  test_support::ProgramRun runScript(const std::string& script, const std::string& more = "") {
    files.write("run.script", script);
    return test_support::runProgram("--headless --assets " + files.root().string() + " --script " +
                                    (files.root() / "run.script").string() + " " + more);
  }
  testing::TempAssets files;
};

TEST_F(AutomationScript, StartsTheGameWaitsTapsAndChecksWhatChanged) {
  // The script delimiter is needed because the text holds (20261224) followed by a quote, which
  // would end a plain raw string early. The flick moves the finger 200 to the left, so an offset
  // below -200 one frame later can only come from the glide.
  auto run = runScript(R"script(
    wait 2
    show Board
    expect map offsetX 0
    expect title text "Hello map"
    # a flick: the content glides on after the finger has left
    drag 390,100 190,100 4
    wait 1
    expect map moving true
    expect map offsetX < -200
    # a tap on the gliding map catches it
    tap map
    expect map moving false
    wait 5
    expect map moving false
    # a slow drag past the left end bounces back
    drag map 400,100 20
    wait 60
    expect map offsetX 0
    animate title fall
    wait 6
    expect title y 300
    expect title alpha 0.5
    expect-console "animation fall finished"
    clock set 86400
    date 20261224
    expect-console "(20261224)"
    call completePayment 77
    expect-console "payment completion for unknown or already completed purchase 77"
  )script");
  // On a failure the whole output of the program is printed, since the status alone does not say
  // which script line went wrong.
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(hasLine(run, "__sceneLoaded called, end"));
  // Commands are echoed with "> " in front as they run, so this shows that the tap was carried out
  // and not just parsed.
  EXPECT_TRUE(hasLine(run, "> tap map"));
  EXPECT_TRUE(hasLine(run, "script: done, 0 failures"));
}

TEST_F(AutomationScript, ButtonsInsideTheScrollViewPressOnlyWithoutADrag) {
  // The finger lands on the button's own position and then moves 50 to the left. From there the
  // scroll view takes the touch as a drag, and the button has to let go before the finger is
  // lifted.
  auto run = runScript(R"(
    show Board
    touch began 350,100
    expect btn1 pressed true
    touch moved 300,100
    expect btn1 pressed false
    touch ended 300,100
    print btn1
  )");
  EXPECT_EQ(run.status, 0) << run.output;
  // The printed x is the button's place inside its parent, so it is still the 350 of the layout
  // after the drag.
  EXPECT_TRUE(hasLine(run, "node btn1: kind=button name=btn1 x=350 y=100")) << run.output;
}

TEST_F(AutomationScript, FailedChecksAndMissingNodesAreReportedAndTheScriptGoesOn) {
  auto run = runScript("show Board\nexpect title text Bye\ntap nowhere/btn\nexpect star frame > 9\necho still here\n");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_TRUE(hasLine(run, "run.script:2: expected title text == \"Bye\", it is \"Hello map\""));
  EXPECT_TRUE(hasLine(run, "run.script:3: no node at \"nowhere/btn\""));
  // Values are quoted in the message even for an ordering comparison, and the clip is still on
  // frame 0 because nothing has played it.
  EXPECT_TRUE(hasLine(run, "run.script:4: expected star frame > \"9\", it is \"0\""));
  EXPECT_TRUE(hasLine(run, "still here"));
  EXPECT_TRUE(hasLine(run, "script: done, 3 failures"));
}

// A wait for a condition instead of a count of frames: as long as it takes, at most the
// frames given.
TEST_F(AutomationScript, UntilWaitsForACheckToPassAndFailsAsTheCheckWhenItNeverDoes) {
  auto run = runScript(R"script(
    show Board
    until 10 exists title
    animate title fall
    until 30 expect title y 300
    expect title alpha 0.5
    until 3 expect title y 100
    echo still here
  )script");
  EXPECT_EQ(run.status, 1) << run.output;
  // The check is tried before any frame is waited for, so a node that is already there costs 0
  // frames.
  EXPECT_TRUE(hasLine(run, "until: passed after 0 frames")) << run.output;
  // 0.2 seconds at 30 frames a second make 6 frames, well inside the 30 allowed.
  EXPECT_TRUE(hasLine(run, "until: passed after 6 frames")) << run.output;
  // The title rests at 300 once the animation is over, so the 3 frames run out. The failure reads
  // like that of a plain expect and counts once, not once per frame tried.
  EXPECT_TRUE(hasLine(run, "run.script:7: expected title y == \"100\", it is \"300\"")) << run.output;
  EXPECT_TRUE(hasLine(run, "still here"));
  EXPECT_TRUE(hasLine(run, "script: done, 1 failure")) << run.output;

  // Until checks its frame count, the kind of command it wraps and that command's own arguments
  // while the script is read, so these four lines end with status 2 and not as failed checks.
  auto bad = runScript("until 0 exists title\nuntil 5 tap title\nuntil 5 expect title\nuntil 5 expect a b ~ 3\n");
  EXPECT_EQ(bad.status, 2) << bad.output;
  // The first text stops before the upper limit, so changing that limit does not break this test.
  for (const char* line : {"run.script:1: FRAMES must be a whole number from 1 to", "run.script:2: 'tap' is not a check until can wait on",
                           "run.script:3: usage of the check: expect PATH FIELD [OP] VALUE", "run.script:4: the comparison is"}) {
    EXPECT_TRUE(hasLine(bad, line)) << line << "\n" << bad.output;
  }
}

TEST_F(AutomationScript, BadLinesStopTheScriptBeforeTheGameStarts) {
  // One valid line and six bad ones. The reader goes on after an error, so a single run has to
  // report every bad line with its own number.
  auto run = runScript("wait 2\nwiat 3\ntap\ndrag 1,1 2,2 0\nexpect a b ~ 3\ndate 2026-12-24\necho \"open\n");
  EXPECT_EQ(run.status, 2) << run.output;
  for (const char* line : {"run.script:2: unknown command 'wiat'", "run.script:3: usage: tap TARGET",
                           "run.script:4: FRAMES must be a whole number from 1 to 10000", "run.script:5: the comparison is",
                           "run.script:6: the date is YYYYMMDD", "run.script:7: a quoted text is not closed"}) {
    EXPECT_TRUE(hasLine(run, line)) << line << "\n" << run.output;
  }
  EXPECT_FALSE(hasLine(run, "__sceneLoaded"));
}

// A script that is a folder, a device that never ends, or a file far too long is refused
// before the game starts (it once ran as an empty script, or aborted on the memory).
TEST_F(AutomationScript, AScriptThatIsNoTextFileIsRefused) {
  // One byte over the limit. The content is a single long comment, valid as a script, so only its
  // size can be the reason for refusing it.
  files.write("big.script", std::string(automation::ScriptRunner::kMaxScriptBytes + 1, '#'));
  struct Case {
    std::string script;
    const char* error;
  };
  // The device has no end and reports no useful size, so the limit must hold while reading and not
  // rest on a size asked for beforehand. The last text is the system's own wording for a missing
  // file.
  const Case cases[] = {{files.root().string(), "it is a folder, not a file"},
                        {"/dev/zero", "it is longer than 1048576 bytes"},
                        {(files.root() / "big.script").string(), "it is longer than 1048576 bytes"},
                        {"/no/such/script", "No such file or directory"}};
  for (const Case& c : cases) {
    auto run = test_support::runProgram("--headless --script " + c.script);
    EXPECT_EQ(run.status, 2) << c.script << "\n" << run.output;
    EXPECT_TRUE(hasLine(run, "cannot read the script " + c.script + ": " + c.error)) << run.output;
    EXPECT_FALSE(hasLine(run, "__sceneLoaded"));
  }
  // Path indices beyond any count find nothing, in the real program too.
  auto far = runScript("show Board\nexists btn1[4294967297]\nexists btn1[2147483648]\nexists btn1[1]\n");
  // 4294967297 is 2^32 + 1, which cut to 32 bits would become 1 and find the first button.
  // 2147483648 is one more than an int can hold. Index 1 does exist, which is why the failures are
  // two and not three.
  EXPECT_EQ(far.status, 1) << far.output;
  EXPECT_TRUE(hasLine(far, "run.script:2: no node at \"btn1[4294967297]\""));
  EXPECT_TRUE(hasLine(far, "run.script:3: no node at \"btn1[2147483648]\""));
  EXPECT_TRUE(hasLine(far, "script: done, 2 failures"));
}

TEST_F(AutomationScript, LinesBeforeStartRunBeforeTheGameStarts) {
  // With a start line in the script, the lines above it run first and the game begins only there.
  // Without one, as in the other tests, the game is started before the first command.
  auto run = runScript("date 20300101\nseed 7\nstart\nwait 1\necho after\n");
  EXPECT_EQ(run.status, 0) << run.output;
  auto lines = run.lines();
  // Gives the first line holding the text, or the end of the list when there is none. All lookups
  // share the one list above, because iterators can only be compared within the same container.
  auto at = [&](const std::string& text) {
    return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_LT(at("(20300101)"), at("> start"));
  EXPECT_LT(at("> start"), at("__sceneLoaded called, begin"));
  EXPECT_LT(at("__sceneLoaded called, end"), at("> wait 1"));
  EXPECT_NE(at("after"), lines.end());

  // The second start is found while the script is read, so the status is 2 and not that of a
  // failed check.
  auto twice = runScript("start\nstart\n");
  EXPECT_EQ(twice.status, 2);
  EXPECT_TRUE(hasLine(twice, "run.script:2: the game starts only once"));
}

TEST_F(AutomationScript, ProgramOptionsForAssetsAndBridge) {
  auto missing = test_support::runProgram("--headless --frames 1 --assets /no/such/folder");
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(hasLine(missing, "--assets: /no/such/folder is not a folder"));
  auto badBridge = test_support::runProgram("--headless --frames 1 --bridge paypal");
  EXPECT_EQ(badBridge.status, 2);
  EXPECT_TRUE(hasLine(badBridge, "--bridge is none, log or sandbox"));
  // A name that climbs out of the assets folder is refused with a line in the log only. The show
  // command does not count as failed, so the script still ends with status 0.
  auto refused = runScript("show ../../etc/passwd\nexpect stage children 1\n");
  EXPECT_EQ(refused.status, 0) << refused.output;
  EXPECT_TRUE(hasLine(refused, "assets: refused \"../../etc/passwd\""));
}

// The command list of docs/automation.md is the command table: same commands, same
// usage, same help, same order.
TEST(AutomationCommands, TheDocumentListsExactlyTheTable) {
  std::ifstream in(std::string(BW_SOURCE_DIR) + "/docs/automation.md");
  std::stringstream doc;
  doc << in.rdbuf();
  const std::string text = doc.str();
  // The begin marker includes its line break, so the text cut out below starts at the first line
  // of the list. A document that could not be opened gives an empty text and fails on the first
  // assertion.
  const std::string begin = "<!-- commands: begin -->\n", end = "<!-- commands: end -->";
  const auto from = text.find(begin), to = text.find(end);
  ASSERT_NE(from, std::string::npos) << "docs/automation.md has no " << begin;
  ASSERT_NE(to, std::string::npos);
  // The length is taken from the end of the begin marker to the start of the end marker. On a
  // mismatch the message prints the expected list, ready to be pasted into the document.
  EXPECT_EQ(text.substr(from + begin.size(), to - from - begin.size()), automation::commandReference())
      << "docs/automation.md should list, between its markers:\n"
      << automation::commandReference();
}

TEST(AutomationPaths, NamesAnywhereBelowWithIndices) {
  auto stage = std::make_shared<Stage>();
  for (int e = 1; e <= 2; ++e) {
    auto episode = Node::create();
    episode->setName("episode");
    auto btn = std::make_shared<Button>();
    btn->setName("btn1");
    // Both buttons have the same name, so the tags 10 and 20 tell which one a path has found.
    btn->setTag(e * 10);
    episode->addChild(btn);
    stage->addChild(episode);
  }
  // A bare name searches the whole tree and takes the first match. An index counts matches from 1,
  // so btn1[2] is the button in the second episode, the same one that episode[2]/btn1 reaches by
  // way of its parent.
  EXPECT_EQ(automation::findByPath(*stage, "btn1")->tag(), 10);
  EXPECT_EQ(automation::findByPath(*stage, "btn1[2]")->tag(), 20);
  EXPECT_EQ(automation::findByPath(*stage, "episode[2]/btn1")->tag(), 20);
  EXPECT_EQ(automation::findByPath(*stage, "stage"), stage.get());
  EXPECT_EQ(automation::findByPath(*stage, "btn1[3]"), nullptr);
  EXPECT_EQ(automation::findByPath(*stage, "btn1[x]"), nullptr);
  // Indices past any count (they once wrapped to small numbers or read past the list).
  for (const char* far : {"btn1[2147483648]", "btn1[4294967296]", "btn1[4294967297]", "btn1[18446744073709551617]",
                          "btn1[0]", "btn1[-1]"}) {
    // 2^32 + 1 and 2^64 + 1 would both wrap to 1 and wrongly find the first button. Zero and
    // negative indices lie below the first match.
    EXPECT_EQ(automation::findByPath(*stage, far), nullptr) << far;
  }
}

// Numbers a script gives are checked where the script is read: every line here is refused
// with its usage before anything runs, instead of overflowing later.
TEST(AutomationChecks, OutOfRangeNumbersAreRefusedWithTheUsage) {
  struct Case {
    const char* line;
    const char* error;
  };
  // Several values would turn into valid ones if they were cut to 32 bits: 4294967296 becomes 0,
  // which is allowed both as a finger and as a handle. The points nan, inf and 1e300 can be read
  // as floating-point numbers or overflow them, so being a number is not enough.
  const Case cases[] = {
      {"wait 9223372036854775807", "FRAMES must be a whole number from 0 to 1000000 (usage: wait FRAMES)"},
      {"wait -1", "FRAMES must be a whole number from 0 to 1000000"},
      {"drag 1,1 2,2 99999999999", "FRAMES must be a whole number from 1 to 10000 (usage: drag FROM TO [FRAMES])"},
      {"clock set 9223372036854775807", "SECONDS must be a whole number from 0 to 253402300799"},
      {"clock advance -9223372036854775808", "SECONDS must be a whole number from -253402300799 to 253402300799"},
      {"touch began nan,1", "the point is X,Y"},
      {"touch began 1e300,1", "the point is X,Y"},
      {"touch began 1,1 4294967296", "FINGER must be a whole number from 0 to 99"},
      {"call completePayment 4294967296", "HANDLE must be a whole number from 0 to 2147483647"},
      {"pay -1", "HANDLE must be a whole number from 0 to 2147483647"},
      {"date 00000101", "the date is YYYYMMDD from 19700101 to 99991231"},
      {"show Board inf,0", "the position is X,Y"},
      {"tap", "usage: tap TARGET"},
      {"wiat 3", "unknown command 'wiat' (the commands: wait, until, tap, drag,"},
  };
  for (const Case& c : cases) {
    automation::ScriptRunner runner;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(runner.parse(std::string("echo first\n") + c.line + "\n", "t.script")) << c.line;
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string("t.script:2: ") + c.error), std::string::npos) << c.line << "\n" << err;
  }
}

// The wall clock a script moves stays within the years a date can show.
TEST(AutomationChecks, TheScriptClockStopsAtTheEndsOfItsRange) {
  ManualClock clock(kLatestSeconds);
  clock.advance(1);
  EXPECT_EQ(clock.nowSeconds(), kLatestSeconds);
  EXPECT_EQ(clock.localDate(), "99991231");
  // Adding the largest 64-bit value to a time already at the end would overflow a signed sum, so
  // the clock has to limit the step before it adds.
  clock.advance(kLatestSeconds);
  clock.advance(std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(clock.nowSeconds(), kLatestSeconds);
  // Setting the clock is limited like advancing it: the smallest 64-bit value lands on the
  // earliest second, and one step further back stays there.
  clock.set(std::numeric_limits<std::int64_t>::min());
  clock.advance(-1);
  EXPECT_EQ(clock.nowSeconds(), kEarliestSeconds);
  EXPECT_EQ(clock.localDate(), "19700101");
}

TEST(HostBridges, SandboxCompletesEachPurchaseOnceOnTheNextFrame) {
  console::Capture out;
  SandboxBridge sandbox;
  int credited = 0;
  // The callback waits under its handle in a registry outside the bridge. The bridge is given only
  // the handle and completes the purchase through it.
  int handle = registerPaymentCallback([&](const Value&) { ++credited; });
  sandbox.payment("coins_1", 1, handle);
  EXPECT_EQ(credited, 0);  // the store answers later, not inside the button's handler
  engineUpdate().step(1.0 / 30);
  EXPECT_EQ(credited, 1);
  // A second frame must not pay again, so the work scheduled for the first has to be gone after it
  // has run.
  engineUpdate().step(1.0 / 30);
  EXPECT_EQ(credited, 1);
  EXPECT_TRUE(out.contains("bridge: payment coins_1 1 " + std::to_string(handle)));
  EXPECT_TRUE(out.contains("bridge: purchase " + std::to_string(handle) + " completed"));

  // A bridge gone before its frame completes nothing and leaves nothing behind.
  int late = registerPaymentCallback([&](const Value&) { ++credited; });
  {
    // Destroyed at the closing brace, before the next frame. The bridge has to withdraw its
    // scheduled work then, or the step below would call into an object that no longer exists.
    SandboxBridge shortLived;
    shortLived.payment("coins_2", 1, late);
  }
  engineUpdate().step(1.0 / 30);
  EXPECT_EQ(credited, 1);
  EXPECT_TRUE(isPaymentPending(late));
  // The purchase outlived its bridge and is still registered. Completing it here removes the
  // callback, which refers to a local variable of this test.
  completePayment(late);
}

TEST(HostBridges, LoggingBridgeWaitsForPayAndMakeBridgeKnowsTheNames) {
  console::Capture out;
  LoggingBridge logging;
  int credited = 0;
  int handle = registerPaymentCallback([&](const Value&) { ++credited; });
  logging.payment("coins_3", 1, handle);
  logging.showAds(2);
  logging.startFeedback(1);
  EXPECT_EQ(credited, 0);
  // Completes the waiting purchase at once, without a frame, and returns true. The next call finds
  // nothing waiting and returns false.
  EXPECT_TRUE(logging.completeLatest());
  EXPECT_EQ(credited, 1);
  EXPECT_FALSE(logging.completeLatest());
  EXPECT_TRUE(out.contains("bridge: showAds 2"));
  EXPECT_TRUE(out.contains("bridge: startFeedback 1"));

  // A null bridge is the answer both for none and for an unknown name. Only the flag tells a valid
  // choice of no bridge from a mistyped one.
  bool known = false;
  EXPECT_EQ(makeBridge("none", &known), nullptr);
  EXPECT_TRUE(known);
  EXPECT_NE(dynamic_cast<SandboxBridge*>(makeBridge("sandbox").get()), nullptr);
  EXPECT_EQ(makeBridge("paypal", &known), nullptr);
  EXPECT_FALSE(known);
}

}  // namespace
}  // namespace bw
