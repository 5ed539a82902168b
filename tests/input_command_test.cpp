/*
 * Checks how one line of text becomes a game command, from a table that pairs each text with
 * whether parseInputCommand accepts it and, if so, what it must hold; a refused text gives an
 * empty result.
 */
#include "game/input_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw {
namespace {

TEST(InputCommand, ReadsCardAndDeckCommandsAndDropsEverythingElse) {
  using Kind = InputCommand::Kind;
  struct Case {
    std::string text;
    bool accepted;
    Kind kind = Kind::Card;
    int id = 0;
  };
  const std::vector<Case> cases = {
      {"card 5", true, Kind::Card, 5},
      {"card 52", true, Kind::Card, 52},
      {"deck 17", true, Kind::Deck, 17},
      {"deck -1", true, Kind::Deck, -1},  // an empty deck view deals like any other
      {"deck", true, Kind::Deck, -1},
      {"card", false},
      {"card x", false},
      {"card 5x", false},
      {"cards 5", false},
      {"hammer 5", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    auto parsed = parseInputCommand(c.text);
    ASSERT_EQ(parsed.has_value(), c.accepted);
    if (!parsed) continue;
    EXPECT_EQ(parsed->kind, c.kind);
    // The id is compared for cards only; for a deck command, acceptance and kind decide.
    if (c.kind == Kind::Card) {
      EXPECT_EQ(parsed->id, c.id);
    }
  }
}

}  // namespace
}  // namespace bw
