/*
 * Turns a layout text into a grid of numbers by splitting it into rows and then cells, checking
 * the counts at both levels. The first mismatch ends the parse with a reason that names the row
 * and column counted from 1, and no partial grid is returned.
 */
#include "data/layout_text.h"

#include "core/list_helpers.h"
#include "data/state.h"

namespace bw::layoutText {

std::optional<LayoutTemplate> parse(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<LayoutTemplate> {
    if (error) *error = "bad layout: " + why;
    return std::nullopt;
  };
  // Keeping only the last piece is what makes the leading number optional.
  const std::string rowsText = text::split(text, "::").back();
  const auto rowTexts = text::split(rowsText, ":");
  if (static_cast<int>(rowTexts.size()) != State::LAYOUT_ROWS) {
    return fail("expected " + std::to_string(State::LAYOUT_ROWS) + " rows separated by \":\", found " +
                std::to_string(rowTexts.size()));
  }
  LayoutTemplate result;
  result.reserve(rowTexts.size());
  for (std::size_t r = 0; r < rowTexts.size(); ++r) {
    const auto cells = text::split(rowTexts[r], ",");
    if (static_cast<int>(cells.size()) != State::LAYOUT_COLS) {
      return fail("row " + std::to_string(r + 1) + " has " + std::to_string(cells.size()) + " cells, expected " +
                  std::to_string(State::LAYOUT_COLS));
    }
    std::vector<double> row;
    row.reserve(cells.size());
    for (std::size_t c = 0; c < cells.size(); ++c) {
      // Any number is accepted, not just 0 and 1; a cell of 2 parses but is no slot, as only
      // exactly 1 counts.
      auto n = text::toNumber(cells[c]);
      if (!n) {
        return fail("row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) + " is \"" + cells[c] +
                    "\", not a number");
      }
      row.push_back(*n);
    }
    result.push_back(std::move(row));
  }
  return result;
}

}  // namespace bw::layoutText
