/*
 * Translates outcomes and replay inputs to their stored names and back; both directions search the
 * same table, so a name that was written reads back as the same value.
 */
#include "history/game_record.h"

#include <array>
#include <utility>

namespace bw::history {
namespace {
// A new outcome needs a row here and a larger array size; without the row outcomeName() would call
// it "left", and it would read back as Left.
constexpr std::array<std::pair<Outcome, std::string_view>, 6> kNames{{
    {Outcome::Won, "won"},
    {Outcome::OutOfTime, "out_of_time"},
    {Outcome::NoMove, "no_move"},
    {Outcome::Left, "left"},
    {Outcome::Restarted, "restarted"},
    {Outcome::Closed, "closed"},
}};
constexpr std::array<std::pair<ReplayEvent::Kind, std::string_view>, 6> kEvents{{
    {ReplayEvent::Kind::Card, "card"},
    {ReplayEvent::Kind::Deck, "deck"},
    {ReplayEvent::Kind::Charm, "charm"},
    {ReplayEvent::Kind::Pause, "pause"},
    {ReplayEvent::Kind::Resume, "resume"},
    {ReplayEvent::Kind::Help, "help"},
}};
}  // namespace

std::string_view eventName(ReplayEvent::Kind kind) {
  for (const auto& [k, name] : kEvents) {
    if (k == kind) return name;
  }
  // Reached only by a kind that has no row in kEvents.
  return "card";
}

std::optional<ReplayEvent::Kind> eventFromName(std::string_view name) {
  for (const auto& [k, n] : kEvents) {
    if (n == name) return k;
  }
  // Names match exactly, so "Card" gives nothing.
  return std::nullopt;
}

std::string_view outcomeName(Outcome outcome) {
  for (const auto& [o, name] : kNames) {
    if (o == outcome) return name;
  }
  return "left";
}

std::optional<Outcome> outcomeFromName(std::string_view name) {
  for (const auto& [o, n] : kNames) {
    if (n == name) return o;
  }
  return std::nullopt;
}

}  // namespace bw::history
