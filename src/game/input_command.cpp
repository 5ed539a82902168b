/*
 * Turns one line of the view's input into a typed command, cutting it at single spaces and
 * comparing the first word exactly.
 */
#include "game/input_command.h"

#include <charconv>

namespace bw {
namespace {
std::optional<int> readId(std::string_view word) {
  int id = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), id);
  // The number must fill the whole word: "12x" is refused, as is a value too large for an int.
  if (word.empty() || ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return id;
}
}  // namespace

std::optional<InputCommand> parseInputCommand(std::string_view text) {
  const auto space = text.find(' ');
  const std::string_view first = text.substr(0, space);
  std::string_view second = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
  // Further words are ignored; a doubled space leaves this word empty.
  second = second.substr(0, second.find(' '));
  if (first == "card") {
    auto id = readId(second);
    if (!id) return std::nullopt;
    return InputCommand{InputCommand::Kind::Card, *id};
  }
  if (first == "deck") return InputCommand{InputCommand::Kind::Deck, readId(second).value_or(-1)};
  return std::nullopt;
}

}  // namespace bw
