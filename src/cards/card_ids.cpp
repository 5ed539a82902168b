/*
 * Writes card ids as text and reads them back; neither direction sorts or drops duplicates.
 */
#include "cards/card_ids.h"

#include <cmath>
#include <limits>

#include "core/list_helpers.h"

namespace bw::cardIds {

std::string join(const std::vector<int>& ids) {
  std::string out;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(ids[i]);
  }
  return out;
}

std::string join(const CardList& cards) {
  std::vector<int> ids;
  ids.reserve(cards.size());
  for (const auto& card : cards) ids.push_back(card->id);
  return join(ids);
}

std::vector<int> parse(std::string_view list) {
  std::vector<int> ids;
  for (double n : text::splitNumbers(list, ",")) {
    // NaN fails the first test because it never equals itself; the range tests drop infinities and
    // must precede the cast, which is undefined outside int's range.
    if (n != std::floor(n) || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) continue;
    ids.push_back(static_cast<int>(n));
  }
  return ids;
}

}  // namespace bw::cardIds
