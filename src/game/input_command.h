#pragma once
// The commands the game view appends for the controller: "card <id>" when a card was
// touched, "deck <id>" when the deck was (the id of the deck's top card, -1 when empty,
// is not used).
#include <optional>
#include <string_view>

namespace bw {

struct InputCommand {
  enum class Kind { Card, Deck };
  Kind kind;
  int id;
};

// The words of the text split at " ": the first selects the command, the second is read
// as a whole number. Anything else (another first word, a card without a readable id)
// gives nothing, and the command is dropped.
std::optional<InputCommand> parseInputCommand(std::string_view text);

}  // namespace bw
