/*
 * Checks that message types get numbers, that messages carry their payload fields, and that a
 * dispatcher calls the listeners filed for a type. The numbers are state shared through Message,
 * so the fixture sets them before each test, while each test that needs a dispatcher makes its
 * own. A dispatch runs its listeners inside the call and hands them the payload, or nil when the
 * message has none. Registration and dispatch can print to the console, so a capture is opened
 * first, either to check the lines or to keep them quiet.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/console.h"
#include "messaging/message.h"
#include "messaging/msg_dispatcher.h"
#include "messaging/msg_types.h"

namespace bw {
namespace {

class Messaging : public ::testing::Test {
 protected:
  void SetUp() override {
    console::Capture quiet;
    Message::setTemplates(MsgTypes::all);
  }
};

TEST_F(Messaging, TemplatesNumberEveryTypeOnceAndPrintTheirLines) {
  console::Capture capture;
  Message::setTemplates(MsgTypes::all);
  // One line for each of the 19 types stands between the begin and end lines: 19 + 2 = 21.
  ASSERT_EQ(capture.lines().size(), 21u);
  EXPECT_EQ(capture.lines().front(), "Message.setTemplates, begin");
  EXPECT_EQ(capture.lines().back(), "Message.setTemplates, end");
  EXPECT_EQ(capture.lines()[11].rfind("add message Type: moveCard : id: 11, type: MsgType@", 0), 0u);

  std::set<int> ids;
  std::set<std::string_view> names;
  for (const MsgType* type : MsgTypes::all) {
    const int id = Message::idFromType(type);
    EXPECT_EQ(Message::typeFromId(id), type);
    ids.insert(id);
    names.insert(type->name());
  }
  // Nineteen distinct ids with 1 as the smallest and 19 as the largest leave no room for a gap.
  // The set is sorted, so its two ends give these limits.
  EXPECT_EQ(ids.size(), 19u);
  EXPECT_EQ(*ids.begin(), 1);
  EXPECT_EQ(*ids.rbegin(), 19);
  EXPECT_EQ(names.size(), 19u);
}

TEST_F(Messaging, UnknownTypesHaveIdMinusOne) {
  static constexpr MsgType stranger{"stranger"};
  EXPECT_EQ(Message::idFromType(stranger), -1);
  EXPECT_EQ(Message::idFromType(nullptr), -1);
  EXPECT_EQ(Message::typeFromId(0), nullptr);
  EXPECT_EQ(Message::typeFromId(20), nullptr);
}

TEST_F(Messaging, PayloadFieldsAreOnTheMessageAndAbsentStaysAbsent) {
  auto card = Table::make({{"id", 9}});
  Message move(MsgTypes::moveCard, Table::make({{"card", card}, {"from", "deck"}, {"to", "hand1"}}));
  EXPECT_EQ(move.get("from"), Value("deck"));
  EXPECT_EQ(move.get("card"), Value(card));  // shared, not copied
  EXPECT_TRUE(move.get("row").isNil());      // a catalogue field the sender left out
  move.set("row", -1);
  EXPECT_EQ(move.get("row"), Value(-1));
  EXPECT_FALSE(move.args()->has("row"));     // the payload itself is unchanged

  Message bare(MsgTypes::gameOver);
  EXPECT_EQ(bare.args(), nullptr);
  EXPECT_TRUE(bare.payload().isNil());
}

TEST_F(Messaging, ListenersGetThePayloadInOrderOfAddition) {
  MsgDispatcher dispatcher;
  std::vector<std::string> calls;
  struct View {
    std::vector<std::string>* calls;
  } view{&calls};
  // The handler pairs an object with a function that gets it as first argument. Only a pointer to
  // the view is handed over, so the view, and the calls it points to, must outlive every dispatch.
  Handler record = handler(&view, [](View* v, const Value& p) {
    v->calls->push_back("view:" + p.asTable()->get("ids").asString());
  });
  {
    console::Capture capture;
    dispatcher.addMsgListener(MsgTypes::removeCardsWithId,
                              [&](const Value& p) { calls.push_back("fn:" + p.asTable()->get("ids").asString()); });
    const std::string id = std::to_string(Message::idFromType(MsgTypes::removeCardsWithId));
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"MsgDispatcher:addMsgListener, begin", id,
                                                         "MsgDispatcher:addMsgListener, end"}));
  }
  console::Capture quiet;
  dispatcher.addMsgListener(MsgTypes::removeCardsWithId, record);
  dispatcher.addMsgListener(MsgTypes::removeCardsWithId, record);  // twice: called twice
  dispatcher.dispatchMessage(Message(MsgTypes::removeCardsWithId, Table::make({{"ids", "3,14"}})));
  EXPECT_EQ(calls, (std::vector<std::string>{"fn:3,14", "view:3,14", "view:3,14"}));
}

TEST_F(Messaging, AbsentPayloadReachesListenersAsNil) {
  MsgDispatcher dispatcher;
  console::Capture quiet;
  std::vector<Value> received;
  dispatcher.addMsgListener(MsgTypes::gameStarted, [&](const Value& p) { received.push_back(p); });
  dispatcher.addMsgListener(MsgTypes::selectCard, [&](const Value& p) { received.push_back(p); });
  dispatcher.dispatchMessage(Message(MsgTypes::gameStarted));
  // An empty table is still a payload: the listener gets a table whose fields read as nil, not nil
  // itself.
  dispatcher.dispatchMessage(Message(MsgTypes::selectCard, Table::make()));
  ASSERT_EQ(received.size(), 2u);
  EXPECT_TRUE(received[0].isNil());
  ASSERT_TRUE(received[1].isTable());
  EXPECT_TRUE(received[1].asTable()->get("id").isNil());
}

TEST_F(Messaging, DispatchWithoutListenersWarnsWithTheId) {
  MsgDispatcher dispatcher;
  static constexpr MsgType stranger{"stranger"};
  console::Capture capture;
  dispatcher.dispatchMessage(Message(MsgTypes::gameOver));
  dispatcher.dispatchMessage(Message(stranger));
  EXPECT_EQ(capture.lines(),
            (std::vector<std::string>{
                "WARNNING: No listener for this message: " + std::to_string(Message::idFromType(MsgTypes::gameOver)),
                "WARNNING: No listener for this message: -1"}));
}

TEST_F(Messaging, ListenerAddedDuringADispatchWaitsForTheNext) {
  MsgDispatcher dispatcher;
  console::Capture quiet;
  int late = 0;
  int early = 0;
  dispatcher.addMsgListener(MsgTypes::updateTicksLeft, [&](const Value&) {
    ++early;
    dispatcher.addMsgListener(MsgTypes::updateTicksLeft, [&](const Value&) { ++late; });
  });
  dispatcher.dispatchMessage(Message(MsgTypes::updateTicksLeft));
  EXPECT_EQ(early, 1);
  EXPECT_EQ(late, 0);
  // This dispatch calls the early listener again, which adds a second late one, but only the late
  // listener added by the first dispatch runs, so late is 1 and not 2.
  dispatcher.dispatchMessage(Message(MsgTypes::updateTicksLeft));
  EXPECT_EQ(late, 1);
}

TEST_F(Messaging, NestedDispatchRunsDepthFirst) {
  MsgDispatcher dispatcher;
  console::Capture quiet;
  std::vector<std::string> calls;
  dispatcher.addMsgListener(MsgTypes::disableInput, [&](const Value&) {
    calls.push_back("outer begin");
    // The inner dispatch returns only after its listeners have run, so "inner" falls between the
    // two outer entries. A queued dispatch would put it last.
    dispatcher.dispatchMessage(Message(MsgTypes::disableDeck));
    calls.push_back("outer end");
  });
  dispatcher.addMsgListener(MsgTypes::disableDeck, [&](const Value&) { calls.push_back("inner"); });
  dispatcher.dispatchMessage(Message(MsgTypes::disableInput));
  EXPECT_EQ(calls, (std::vector<std::string>{"outer begin", "inner", "outer end"}));
}

TEST_F(Messaging, BadListenersAreReportedNotFiled) {
  MsgDispatcher dispatcher;
  static constexpr MsgType stranger{"stranger"};
  console::Capture capture;
  // A type without an id is turned away at registration, whereas the empty handler further down is
  // accepted and reported only at dispatch.
  dispatcher.addMsgListener(stranger, [](const Value&) {});
  EXPECT_TRUE(capture.contains("-1"));
  EXPECT_TRUE(capture.contains("stack traceback:"));
  EXPECT_EQ(dispatcher.listenerCount(stranger), 0u);

  // A record without a function is reported when dispatched; the others still run.
  int after = 0;
  dispatcher.addMsgListener(MsgTypes::winRound, Handler());
  dispatcher.addMsgListener(MsgTypes::winRound, [&](const Value&) { ++after; });
  // Clears the traceback left by the rejected listener above, which would otherwise satisfy the
  // check below by itself.
  capture.clear();
  dispatcher.dispatchMessage(Message(MsgTypes::winRound));
  EXPECT_TRUE(capture.contains("stack traceback:"));
  EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace bw
